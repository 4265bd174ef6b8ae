#pragma once

#include <cstdint>

#include "platform/window.h"

namespace grindo {

// What the page's window, messages and display share; not for the layers
// above the platform.
namespace platform {

// The one window: the page's canvas.
struct Window {
  WindowProcedure procedure = nullptr;
  bool created = false;
  bool visible = false;
  bool destroying = false;
  bool destroyed = false;
};

namespace web {

Window& TheWindow();

// A window that exists and is not yet destroyed.
bool IsLiveWindow(WindowHandle window);

// Puts a message for the window at the end of its queue.
void Post(MessageId id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

// Whether a message waits to be taken (a quit request counts).
bool MessageWaiting();

}  // namespace web
}  // namespace platform

}  // namespace grindo
