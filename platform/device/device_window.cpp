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

void OpenWindow(Window& window, const WindowClass& windowClass, const WindowSteps& steps) {
  window.steps = &steps;
  window.procedure = windowClass.procedure;
  window.destroying = false;
  window.live = true;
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

// The window is shown or hidden by the backend's step, then its procedure
// hears of it.
bool ShowWindow(WindowHandle window, ShowCommand command) {
  if (!device::IsLiveWindow(window)) {
    return false;
  }
  const bool wasVisible = window->steps->show(command);
  window->procedure(window, MessageId::ShowWindow, command != ShowCommand::Hide ? 1 : 0, 0);
  return wasVisible;
}

// The window leaves the screen first, so a box shown during the destruction
// is not hidden behind it; the procedure then hears of the destruction while
// the window (and whatever presents into it) exists; then it goes.
bool DestroyWindow(WindowHandle window) {
  if (!device::IsLiveWindow(window) || window->destroying) {
    return false;
  }
  window->destroying = true;
  window->steps->hide();
  window->procedure(window, MessageId::Destroy, 0, 0);
  window->steps->release();
  window->live = false;
  return true;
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
