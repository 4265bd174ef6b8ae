#include "platform/device/device_window.h"

#include <map>
#include <string>

namespace grindo {

namespace platform {

struct Instance {};

namespace {

std::map<std::string, WindowClass, std::less<>>& Classes() {
  static std::map<std::string, WindowClass, std::less<>> classes;
  return classes;
}

}  // namespace

namespace device {

common::MessageQueue& TheQueue() {
  static common::MessageQueue queue;
  return queue;
}

bool IsLiveWindow(WindowHandle window) {
  return window != nullptr && window->live;
}

bool StoreWindowClass(const WindowClass& windowClass) {
  if (windowClass.className == nullptr || windowClass.procedure == nullptr) {
    return false;
  }
  Classes()[windowClass.className] = windowClass;
  return true;
}

bool ShowLiveWindow(WindowHandle window, ShowCommand command, bool (*show)(ShowCommand command)) {
  const bool wasVisible = show(command);
  window->procedure(window, MessageId::ShowWindow, command != ShowCommand::Hide ? 1 : 0, 0);
  return wasVisible;
}

bool DestroyLiveWindow(WindowHandle window, void (*hide)(), void (*release)()) {
  if (!IsLiveWindow(window) || window->destroying) {
    return false;
  }
  window->destroying = true;
  hide();
  window->procedure(window, MessageId::Destroy, 0, 0);
  release();
  window->live = false;
  return true;
}

const WindowClass* FindWindowClass(const char* className) {
  if (className == nullptr) {
    return nullptr;
  }
  auto found = Classes().find(className);
  return found != Classes().end() ? &found->second : nullptr;
}

}  // namespace device

InstanceHandle ProgramInstance() {
  static const Instance instance;
  return &instance;
}

// The picture is the display's; the window only hears that it is painted.
bool UpdateWindow(WindowHandle window) {
  if (!device::IsLiveWindow(window)) {
    return false;
  }
  window->procedure(window, MessageId::Paint, 0, 0);
  return true;
}

bool TranslateMessage(const Message& message) {
  return device::TheQueue().QueueCharacterOf(message);
}

std::intptr_t DispatchMessage(const Message& message) {
  // The quit message belongs to no window; a destroyed window hears nothing.
  if (!device::IsLiveWindow(message.window)) {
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
  device::TheQueue().RequestQuit(exitCode);
}

}  // namespace platform

}  // namespace grindo
