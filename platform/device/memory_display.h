#pragma once

#include "platform/display_device.h"

namespace grindo {

// The display of the two device backends (sdl, web): all surfaces in memory
// and a mode that is only the picture's size. memory_display.cpp holds the
// operations on it; each of the two backends makes its device (deriving its
// own state from this one), owns the full screen, flips and loads bitmaps
// with its decoder. The headless twin has its own, which count and fail on
// request.
namespace platform {

struct DisplayDevice {
  explicit DisplayDevice(Size initialMode) : mode(initialMode) {}
  virtual ~DisplayDevice() = default;
  DisplayDevice(const DisplayDevice&) = delete;
  DisplayDevice& operator=(const DisplayDevice&) = delete;

  Size mode;  // the mode the display was put into
};

}  // namespace platform

}  // namespace grindo
