#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/common/message_queue.h"
#include "platform/headless/headless_window.h"
#include "platform/window.h"

namespace grindo {

// What the headless window and message files share; not for tests.
namespace platform {

struct Window {
  headless::WindowState state;
  WindowProcedure procedure = nullptr;
  bool destroying = false;
};

namespace headless {

struct Windowing {
  Window window;
  std::map<std::string, WindowClass, std::less<>> classes;
  common::MessageQueue queue;
  int screenWidth = 640;
  int screenHeight = 480;
  std::vector<ShownMessageBox> boxes;
  std::function<void()> boxHook;
  std::vector<headless::WaitRecord> waits;
  std::function<void(DeadlineClock, std::int64_t)> waitHook;
};

Windowing& TheWindowing();

// A window that exists and is not yet destroyed.
bool IsLiveWindow(WindowHandle window);

}  // namespace headless
}  // namespace platform

}  // namespace grindo
