#include <optional>
#include <string>

#include "platform/headless/faults.h"
#include "platform/headless/headless_window_slot.h"
#include "platform/window.h"

namespace platform {

struct Instance {};

namespace headless {

namespace {

// Kept in place so that a reset builds the fresh state where the old one was:
// assigning a temporary Windowing makes GCC 12 at -O3 warn of its strings as
// maybe uninitialized (-Wmaybe-uninitialized).
std::optional<Windowing>& WindowingSlot() {
  static std::optional<Windowing> windowing{std::in_place};
  return windowing;
}

}  // namespace

Windowing& TheWindowing() {
  return *WindowingSlot();
}

bool IsLiveWindow(WindowHandle window) {
  return window == &TheWindowing().window && window->state.created && !window->state.destroyed;
}

WindowHandle MainWindowHandle() {
  return &TheWindowing().window;
}

const WindowState& MainWindowState() {
  return TheWindowing().window.state;
}

const WindowClass* RegisteredWindowClass(const std::string& className) {
  const auto& classes = TheWindowing().classes;
  auto found = classes.find(className);
  return found != classes.end() ? &found->second : nullptr;
}

void SetScreenSize(int width, int height) {
  TheWindowing().screenWidth = width;
  TheWindowing().screenHeight = height;
}

void ResetWindowing() {
  WindowingSlot().emplace();
}

}  // namespace headless

using headless::RecordCall;
using headless::TheWindowing;

InstanceHandle ProgramInstance() {
  static const Instance instance;
  return &instance;
}

std::uint16_t RegisterWindowClass(const WindowClass& windowClass) {
  if (RecordCall("RegisterWindowClass")) {
    return 0;
  }
  if (windowClass.className == nullptr || windowClass.procedure == nullptr) {
    return 0;
  }
  auto& classes = TheWindowing().classes;
  classes[windowClass.className] = windowClass;
  return static_cast<std::uint16_t>(classes.size());
}

int ScreenWidth() {
  if (RecordCall("ScreenWidth")) {
    return 0;
  }
  return TheWindowing().screenWidth;
}

int ScreenHeight() {
  if (RecordCall("ScreenHeight")) {
    return 0;
  }
  return TheWindowing().screenHeight;
}

WindowHandle CreateMainWindow(const WindowSpec& spec) {
  if (RecordCall("CreateMainWindow")) {
    return nullptr;
  }
  auto& windowing = TheWindowing();
  if (spec.className == nullptr) {
    return nullptr;
  }
  auto found = windowing.classes.find(spec.className);
  if (found == windowing.classes.end()) {
    return nullptr;
  }
  Window& window = windowing.window;
  window = Window{};
  window.procedure = found->second.procedure;
  headless::WindowState& state = window.state;
  state.created = true;
  state.visible = (spec.style & kStyleVisible) != 0;
  state.title = spec.title != nullptr ? spec.title : "";
  state.className = spec.className;
  state.style = spec.style;
  state.x = spec.x;
  state.y = spec.y;
  state.width = spec.width;
  state.height = spec.height;
  return &window;
}

int ShowWindow(WindowHandle window, int showCommand) {
  if (RecordCall("ShowWindow")) {
    return 0;
  }
  if (!headless::IsLiveWindow(window)) {
    return 0;
  }
  const bool wasVisible = window->state.visible;
  window->state.visible = showCommand != kShowHide;
  window->state.showCommand = showCommand;
  window->procedure(window, kMessageShowWindow, window->state.visible ? 1 : 0, 0);
  return wasVisible ? 1 : 0;
}

int UpdateWindow(WindowHandle window) {
  if (RecordCall("UpdateWindow")) {
    return 0;
  }
  if (!headless::IsLiveWindow(window)) {
    return 0;
  }
  ++window->state.paints;
  window->procedure(window, kMessagePaint, 0, 0);
  return 1;
}

int DestroyWindow(WindowHandle window) {
  if (RecordCall("DestroyWindow")) {
    return 0;
  }
  if (!headless::IsLiveWindow(window) || window->destroying) {
    return 0;
  }
  // The window leaves the screen first; the procedure then hears of the
  // destruction while the handle is still valid.
  window->destroying = true;
  window->state.visible = false;
  window->procedure(window, kMessageDestroy, 0, 0);
  window->state.destroyed = true;
  return 1;
}

}  // namespace platform
