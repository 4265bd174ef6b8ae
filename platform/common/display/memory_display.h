#pragma once

#include "platform/display_device.h"

namespace grindo {

// The display operations of a backend whose surfaces are all in memory and
// whose mode is only the picture's size (the desktop's and the page's):
// memory_display.cpp holds them, each backend its own DisplayDevice, its
// creation, its full-screen ownership, its flip and its release. The headless
// backend has its own, which count and fail on request.
namespace platform::common {

// The mode the display was put into; every backend keeps it in its device.
Size& DisplayModeOf(DisplayDevice& device);

}  // namespace platform::common

}  // namespace grindo
