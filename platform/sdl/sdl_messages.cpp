#include "platform/common/key_message.h"
#include "platform/common/message_queue.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_internals.h"
#include "platform/window.h"

namespace grindo {

namespace platform {
namespace {

common::MessageQueue& TheQueue() {
  return device::TheQueue();
}

void Post(MessageId id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
  TheQueue().messages.push_back(Message{&sdl::TheWindow(), id, wParam, lParam});
}

// The key's message is the shared rule's (common/key_message.h). Alt+Enter
// and F11 switch the window mode once their key-down is queued (quick presses
// collapse), unless the window takes them as plain keys.
void PostKey(const SDL_KeyboardEvent& key, bool down) {
  const std::uintptr_t virtualKey = sdl::VirtualKeyOf(key.keysym);
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0 || key.keysym.sym == SDLK_LALT ||
                   key.keysym.sym == SDLK_RALT;
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  const common::KeyMessage message =
      common::KeyMessageOf({virtualKey, down, key.repeat != 0, alt, ctrl});
  Post(message.id, virtualKey, message.lParam);
  if (SwitchesWindowMode(TheQueue().messages.back()) && device::IsLiveWindow(&sdl::TheWindow()) &&
      sdl::TheWindow().modeSwitchKeys) {
    sdl::RequestWindowModeSwitch(sdl::TheWindow());
  }
}

void PostWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Post(MessageId::Close);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      Post(MessageId::Paint);
      break;
    case SDL_WINDOWEVENT_MOVED:
      Post(MessageId::Move);
      break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Post(MessageId::Size);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Post(MessageId::Activate, 1);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      sdl::ReleaseGamepadKeys(Post);
      Post(MessageId::Activate, 0);
      break;
    case SDL_WINDOWEVENT_SHOWN:
      Post(MessageId::ShowWindow, 1);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      Post(MessageId::ShowWindow, 0);
      break;
    default:
      Post(MessageId::Other);
      break;
  }
}

// SDL events that concern the window become its messages, and a game
// controller's become key messages; the rest (other device changes,
// clipboard, ...) are none of the window's business. Mouse events
// are kept on purpose: like any other message they drop a held arrow.
void PostEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      PostKey(event.key, true);
      break;
    case SDL_KEYUP:
      PostKey(event.key, false);
      break;
    case SDL_WINDOWEVENT:
      PostWindowEvent(event.window);
      break;
    case SDL_MOUSEMOTION:
      Post(MessageId::MouseMove);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      Post(MessageId::MouseButton);
      break;
    case SDL_MOUSEWHEEL:
      Post(MessageId::MouseWheel);
      break;
    case SDL_QUIT:
      // The desktop (or an interrupt signal) asks the program to end: a
      // close request like the window's own.
      Post(MessageId::Close);
      break;
    default:
      sdl::TakeGamepadEvent(event, Post);
      break;
  }
}

void TakeSdlEvents() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    return;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    PostEvent(event);
  }
  sdl::MakePendingWindowModeSwitch(sdl::TheWindow());
}

}  // namespace

bool sdl::MessageWaiting() {
  return !TheQueue().messages.empty() || TheQueue().quitRequested;
}

bool PollMessage(Message& message) {
  TakeSdlEvents();
  sdl::RepeatHeldDirection(Post);
  return TheQueue().Take(message);
}

}  // namespace platform

}  // namespace grindo
