#include "platform/headless/faults.h"
#include "platform/headless/headless_window_slot.h"
#include "platform/window.h"

namespace grindo {

namespace platform {
namespace headless {

void QueueMessage(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
  TheWindowing().queue.messages.push_back(Message{MainWindowHandle(), id, wParam, lParam});
}

void QueueKeyDown(std::uintptr_t key, bool repeat) {
  QueueMessage(MessageId::KeyDown, key, 1 | (repeat ? kKeyRepeatFlag : 0));
}

void QueueKeyUp(std::uintptr_t key) {
  QueueMessage(MessageId::KeyUp, key, 1);
}

void QueueCloseRequest() {
  QueueMessage(MessageId::Close);
}

std::size_t QueuedMessageCount() {
  return TheWindowing().queue.messages.size();
}

bool QuitRequested() {
  return TheWindowing().queue.quitRequested;
}

void RunModalLoop() {
  auto& messages = TheWindowing().queue.messages;
  while (!messages.empty()) {
    const Message message = messages.front();
    messages.pop_front();
    TranslateMessage(message);
    DispatchMessage(message);
  }
}

}  // namespace headless

using headless::RecordCall;
using headless::TheWindowing;

bool PollMessage(Message& message) {
  if (RecordCall("PollMessage")) {
    return false;
  }
  if (!TheWindowing().queue.Take(message)) {
    return false;
  }
  // The window switches as the real one does when such a key-down comes in.
  if (SwitchesWindowMode(message) && headless::IsLiveWindow(message.window)) {
    headless::WindowState& state = message.window->state;
    state.mode = state.mode == WindowMode::FullScreen ? WindowMode::Framed : WindowMode::FullScreen;
    ++state.modeSwitches;
  }
  return true;
}

bool TranslateMessage(const Message& message) {
  if (RecordCall("TranslateMessage")) {
    return false;
  }
  return TheWindowing().queue.QueueCharacterOf(message);
}

std::intptr_t DispatchMessage(const Message& message) {
  if (RecordCall("DispatchMessage")) {
    return 0;
  }
  // The quit message belongs to no window; a destroyed window hears nothing.
  if (!headless::IsLiveWindow(message.window)) {
    return 0;
  }
  return message.window->procedure(message.window, message.id, message.wParam, message.lParam);
}

std::intptr_t DefaultWindowProcedure(WindowHandle window, MessageId id, std::uintptr_t /*wParam*/,
                                     std::intptr_t /*lParam*/) {
  if (RecordCall("DefaultWindowProcedure")) {
    return 0;
  }
  if (id == MessageId::Close) {
    DestroyWindow(window);
  }
  return 0;
}

void PostQuitMessage(int exitCode) {
  if (RecordCall("PostQuitMessage")) {
    return;
  }
  TheWindowing().queue.RequestQuit(exitCode);
}

}  // namespace platform

}  // namespace grindo
