#include "platform/headless/faults.h"
#include "platform/headless/headless_window_slot.h"
#include "platform/window.h"

namespace platform {
namespace headless {

void QueueMessage(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
  TheWindowing().queue.push_back(Message{MainWindowHandle(), id, wParam, lParam});
}

void QueueKeyDown(std::uintptr_t key, bool repeat) {
  QueueMessage(kMessageKeyDown, key, 1 | (repeat ? kKeyRepeatFlag : 0));
}

void QueueKeyUp(std::uintptr_t key) {
  QueueMessage(kMessageKeyUp, key, 1);
}

void QueueCloseRequest() {
  QueueMessage(kMessageClose);
}

std::size_t QueuedMessageCount() {
  return TheWindowing().queue.size();
}

bool QuitRequested() {
  return TheWindowing().quitRequested;
}

void RunModalLoop() {
  auto& windowing = TheWindowing();
  while (!windowing.queue.empty()) {
    const Message message = windowing.queue.front();
    windowing.queue.pop_front();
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
  auto& windowing = TheWindowing();
  if (!windowing.queue.empty()) {
    message = windowing.queue.front();
    windowing.queue.pop_front();
    return true;
  }
  if (windowing.quitRequested) {
    windowing.quitRequested = false;
    message = Message{nullptr, kMessageQuit, static_cast<std::uintptr_t>(windowing.quitCode), 0};
    return true;
  }
  return false;
}

bool TranslateMessage(const Message& message) {
  if (RecordCall("TranslateMessage")) {
    return false;
  }
  if (message.id != kMessageKeyDown) {
    return false;
  }
  const std::uintptr_t character = CharacterOfKey(message.wParam);
  if (character == 0) {
    return false;
  }
  TheWindowing().queue.push_front(Message{message.window, kMessageChar, character, message.lParam});
  return true;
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

std::intptr_t DefaultWindowProcedure(WindowHandle window, std::uint32_t id,
                                     std::uintptr_t /*wParam*/, std::intptr_t /*lParam*/) {
  if (RecordCall("DefaultWindowProcedure")) {
    return 0;
  }
  if (id == kMessageClose) {
    DestroyWindow(window);
  }
  return 0;
}

void PostQuitMessage(int exitCode) {
  if (RecordCall("PostQuitMessage")) {
    return;
  }
  TheWindowing().quitRequested = true;
  TheWindowing().quitCode = exitCode;
}

}  // namespace platform
