#pragma once

#include <cstdint>

#include "platform/device/device_window.h"
#include "platform/window.h"

namespace grindo {

// The page backend's internals: what its window, messages and display
// share; not for the layers above the platform.
namespace platform {

namespace web {

// The one window: the page's canvas, made once per program.
struct WebWindow : Window {
  bool created = false;
  bool visible = false;
};

WebWindow& TheWindow();

// Puts a message for the window at the end of its queue.
void Post(MessageId id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

// Whether a message waits to be taken (a quit request counts).
bool MessageWaiting();

}  // namespace web
}  // namespace platform

}  // namespace grindo
