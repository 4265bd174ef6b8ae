#include "platform/common/message_queue.h"
#include "platform/sdl/sdl_window_slot.h"
#include "platform/window.h"

namespace platform {
namespace {

common::MessageQueue& TheQueue() {
  static common::MessageQueue queue;
  return queue;
}

void Post(std::uint32_t id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
  TheQueue().messages.push_back(Message{&sdl::TheWindow(), id, wParam, lParam});
}

void PostKey(const SDL_KeyboardEvent& key, std::uint32_t id) {
  std::intptr_t lParam = 1;  // repeat count
  if (key.repeat != 0) {
    lParam |= kKeyRepeatFlag;
  }
  Post(id, sdl::VirtualKeyOf(key.keysym.sym), lParam);
}

void PostWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Post(kMessageClose);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      Post(kMessagePaint);
      break;
    case SDL_WINDOWEVENT_MOVED:
      Post(kMessageMove);
      break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Post(kMessageSize);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Post(kMessageActivate, 1);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Post(kMessageActivate, 0);
      break;
    case SDL_WINDOWEVENT_SHOWN:
      Post(kMessageShowWindow, 1);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      Post(kMessageShowWindow, 0);
      break;
    default:
      Post(kMessageNull);
      break;
  }
}

// SDL events that concern the window become its messages; the rest (device
// changes, clipboard, ...) are none of the window's business. Mouse events
// are kept on purpose: like any other message they drop a held arrow.
void PostEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      PostKey(event.key, kMessageKeyDown);
      break;
    case SDL_KEYUP:
      PostKey(event.key, kMessageKeyUp);
      break;
    case SDL_WINDOWEVENT:
      PostWindowEvent(event.window);
      break;
    case SDL_MOUSEMOTION:
      Post(kMessageMouseMove);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      Post(kMessageMouseButton);
      break;
    case SDL_MOUSEWHEEL:
      Post(kMessageMouseWheel);
      break;
    case SDL_QUIT:
      // The desktop (or an interrupt signal) asks the program to end: a
      // close request like the window's own.
      Post(kMessageClose);
      break;
    default:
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
}

}  // namespace

bool PollMessage(Message& message) {
  TakeSdlEvents();
  return TheQueue().Take(message);
}

bool TranslateMessage(const Message& message) {
  return TheQueue().QueueCharacterOf(message);
}

std::intptr_t DispatchMessage(const Message& message) {
  // The quit message belongs to no window; a destroyed window hears nothing.
  if (!sdl::IsLiveWindow(message.window)) {
    return 0;
  }
  return message.window->procedure(message.window, message.id, message.wParam, message.lParam);
}

std::intptr_t DefaultWindowProcedure(WindowHandle window, std::uint32_t id,
                                     std::uintptr_t /*wParam*/, std::intptr_t /*lParam*/) {
  if (id == kMessageClose) {
    DestroyWindow(window);
  }
  return 0;
}

void PostQuitMessage(int exitCode) {
  TheQueue().RequestQuit(exitCode);
}

}  // namespace platform
