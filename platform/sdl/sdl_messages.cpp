#include "platform/common/message_queue.h"
#include "platform/sdl/sdl_window_slot.h"
#include "platform/window.h"

namespace grindo {

namespace platform {
namespace {

common::MessageQueue& TheQueue() {
  static common::MessageQueue queue;
  return queue;
}

void Post(MessageId id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
  TheQueue().messages.push_back(Message{&sdl::TheWindow(), id, wParam, lParam});
}

void PostKey(const SDL_KeyboardEvent& key, MessageId id) {
  std::intptr_t lParam = 1;  // repeat count
  if (key.repeat != 0) {
    lParam |= kKeyRepeatFlag;
  }
  Post(id, sdl::VirtualKeyOf(key.keysym.sym), lParam);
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

// SDL events that concern the window become its messages; the rest (device
// changes, clipboard, ...) are none of the window's business. Mouse events
// are kept on purpose: like any other message they drop a held arrow.
void PostEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      PostKey(event.key, MessageId::KeyDown);
      break;
    case SDL_KEYUP:
      PostKey(event.key, MessageId::KeyUp);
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

bool sdl::MessageWaiting() {
  return !TheQueue().messages.empty() || TheQueue().quitRequested;
}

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

std::intptr_t DefaultWindowProcedure(WindowHandle window, MessageId id, std::uintptr_t /*wParam*/,
                                     std::intptr_t /*lParam*/) {
  if (id == MessageId::Close) {
    DestroyWindow(window);
  }
  return 0;
}

void PostQuitMessage(int exitCode) {
  TheQueue().RequestQuit(exitCode);
}

}  // namespace platform

}  // namespace grindo
