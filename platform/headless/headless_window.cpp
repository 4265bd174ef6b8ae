/*
 * Stands in for the desktop with one in-memory window slot and a table of registered classes,
 * which tests can inspect and reset. The window operations ask RecordCall first, and a true answer
 * makes them fail before they touch any state. A class has to be registered before
 * CreateMainWindow can take its procedure; showing, updating and destroying the window then call
 * that procedure directly and return after it does.
 */
#include <optional>
#include <string>

#include "platform/headless/faults.h"
#include "platform/headless/headless_internals.h"
#include "platform/window.h"

namespace grindo {

namespace platform {

struct Instance {};

namespace headless {

namespace {

// Kept in place so that a reset builds the fresh state where the old one was:
// assigning a temporary Windowing makes GCC 12 at -O3 warn of its strings as
// maybe uninitialized (-Wmaybe-uninitialized).
std::optional<Windowing>& WindowingSlot() {
  // Filled from the first use on, and emplace refills it at each reset, so TheWindowing can
  // dereference it unchecked.
  static std::optional<Windowing> windowing{std::in_place};
  return windowing;
}

}  // namespace

Windowing& TheWindowing() {
  return *WindowingSlot();
}

bool IsLiveWindow(WindowHandle window) {
  // The address is compared first, so a null or foreign handle is never dereferenced.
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

bool RegisterWindowClass(const WindowClass& windowClass) {
  if (RecordCall("RegisterWindowClass")) {
    return false;
  }
  if (windowClass.className == nullptr || windowClass.procedure == nullptr) {
    return false;
  }
  // Registering a name again replaces its class, but a window already created keeps the procedure
  // it copied.
  TheWindowing().classes[windowClass.className] = windowClass;
  return true;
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
  // Clears what an earlier window left in the slot: a destroyed flag still set would keep
  // IsLiveWindow false for the new one.
  window = Window{};
  window.procedure = found->second.procedure;
  headless::WindowState& state = window.state;
  state.created = true;
  state.visible = spec.visible;
  state.title = spec.title != nullptr ? spec.title : "";
  state.className = spec.className;
  state.popup = spec.popup;
  state.x = spec.x;
  state.y = spec.y;
  state.width = spec.width;
  state.height = spec.height;
  state.mode = spec.mode;
  state.framedWidth = spec.framedWidth;
  state.framedHeight = spec.framedHeight;
  state.modeSwitchKeys = spec.modeSwitchKeys;
  return &window;
}

bool ShowWindow(WindowHandle window, ShowCommand showCommand) {
  if (RecordCall("ShowWindow")) {
    return false;
  }
  if (!headless::IsLiveWindow(window)) {
    return false;
  }
  // The result is the earlier visibility, not success: showing a hidden window sends wParam 1 and
  // returns false, and hiding it afterwards sends 0 and returns true.
  const bool wasVisible = window->state.visible;
  window->state.visible = showCommand != ShowCommand::Hide;
  window->state.showCommand = showCommand;
  window->procedure(window, MessageId::ShowWindow, window->state.visible ? 1 : 0, 0);
  return wasVisible;
}

bool UpdateWindow(WindowHandle window) {
  if (RecordCall("UpdateWindow")) {
    return false;
  }
  if (!headless::IsLiveWindow(window)) {
    return false;
  }
  ++window->state.paints;
  window->procedure(window, MessageId::Paint, 0, 0);
  return true;
}

bool DestroyWindow(WindowHandle window) {
  if (RecordCall("DestroyWindow")) {
    return false;
  }
  // The destroying flag stops recursion: a procedure that calls DestroyWindow again while handling
  // Destroy gets false, as the window still counts as live then.
  if (!headless::IsLiveWindow(window) || window->destroying) {
    return false;
  }
  // The window leaves the screen first; the procedure then hears of the
  // destruction while the handle is still valid.
  window->destroying = true;
  window->state.visible = false;
  window->procedure(window, MessageId::Destroy, 0, 0);
  window->state.destroyed = true;
  return true;
}

}  // namespace platform

}  // namespace grindo
