#include <emscripten.h>

#include "platform/common/message_queue.h"
#include "platform/frame_yield.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_gamepad.h"
#include "platform/web/web_internals.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_page.h"
#include "platform/web/web_touch.h"
#include "platform/window.h"

namespace grindo {

// The page's events become the window's messages as the browser delivers
// them (between two refreshes, while the program waits in
// grindo_page_await_refresh); the game controllers and the steering finger
// are read once per refresh.
namespace platform {
namespace {

constexpr int kMaxPads = 4;

common::MessageQueue& TheQueue() {
  return device::TheQueue();
}

// Set by each display refresh: the pads are read at the first poll after it.
bool padsDue = false;

void PostMessage(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
  web::Post(id, wParam, lParam);
}

void ReadPads() {
  if (!padsDue) {
    return;
  }
  padsDue = false;
  GrindoPadState pads[kMaxPads + 1];
  int count = grindo_page_read_gamepads(pads, kMaxPads);
  count += web::ReadTouchPad(pads[count]);
  web::TakePads(pads, count, static_cast<std::uint64_t>(emscripten_get_now()), PostMessage);
}

void AwaitRefresh() {
  web::NoteRefresh(grindo_page_await_refresh());
  padsDue = true;
}

}  // namespace

namespace web {

void Post(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
  TheQueue().messages.push_back(Message{&TheWindow(), id, wParam, lParam});
}

bool MessageWaiting() {
  return !TheQueue().messages.empty() || TheQueue().quitRequested;
}

}  // namespace web

void AwaitNextRefresh() {
  AwaitRefresh();
}

bool PollMessage(Message& message) {
  ReadPads();
  return TheQueue().Take(message);
}

// The page cannot sleep: it waits for the next refresh, by which the
// browser has delivered the events that came meanwhile.
void WaitForMessageUntil(DeadlineClock /*clock*/, std::int64_t /*deadline*/) {
  if (web::MessageWaiting()) {
    return;
  }
  AwaitRefresh();
}

}  // namespace platform

}  // namespace grindo

using grindo::platform::MessageId;

// Called by the page for each key event it takes (common/key_message.h by
// way of web_keys.h). Alt+Enter switches the browser's full screen as its
// key-down is queued (within the key press, as the browser requires).
extern "C" EMSCRIPTEN_KEEPALIVE void grindo_web_key(int keyCode, int down, int repeat, int alt,
                                                    int ctrl) {
  namespace web = grindo::platform::web;
  const web::BrowserKeyMessage key =
      web::MessageOfBrowserKey({keyCode, down != 0, repeat != 0, alt != 0, ctrl != 0});
  if (key.virtualKey == 0) {
    return;
  }
  web::Post(key.message.id, key.virtualKey, key.message.lParam);
  if (key.switchesFullScreen) {
    grindo_page_toggle_full_screen();
  }
}

// The page's other events, as the desktop's window would have them.
enum GrindoPageEvent {
  kPageMouseMove = 0,
  kPageMouseButton = 1,
  kPageMouseWheel = 2,
  kPageFocus = 3,
  kPageBlur = 4,
  kPageShown = 5,
  kPageHidden = 6,
  kPageResized = 7,
};

extern "C" EMSCRIPTEN_KEEPALIVE void grindo_web_event(int event) {
  namespace web = grindo::platform::web;
  switch (event) {
    case kPageMouseMove:
      web::Post(MessageId::MouseMove);
      break;
    case kPageMouseButton:
      web::Post(MessageId::MouseButton);
      break;
    case kPageMouseWheel:
      web::Post(MessageId::MouseWheel);
      break;
    case kPageFocus:
      web::Post(MessageId::Activate, 1);
      break;
    case kPageBlur:
      web::ReleasePadKeys(grindo::platform::PostMessage);
      web::Post(MessageId::Activate, 0);
      break;
    case kPageShown:
      web::Post(MessageId::ShowWindow, 1);
      break;
    case kPageHidden:
      web::Post(MessageId::ShowWindow, 0);
      break;
    case kPageResized:
      web::Post(MessageId::Size);
      break;
    default:
      break;
  }
}
