#pragma once

#include <cstdint>
#include <vector>

#include "platform/common/surface.h"

namespace grindo {

// The picture's way onto the page's canvas: only the part that changed
// since the last present is widened from RGB565 to RGBA and put there.
namespace platform::web {

struct ChangedRect {
  int x = 0;
  int y = 0;
  int width = 0;  // 0: nothing changed
  int height = 0;
};

// The bounding rectangle of the pixels in which `now` differs from
// `before` (both width x height); the whole picture when before is empty.
ChangedRect FindChange(const std::vector<std::uint16_t>& before,
                       const std::vector<std::uint16_t>& now, int width, int height);

// Widens the rectangle of the RGB565 picture into the RGBA one (width
// pixels a row, alpha opaque), the low bits repeating the high ones so that
// white stays 255.
void WidenRect(const std::uint16_t* picture, int width, const ChangedRect& rect,
               std::uint8_t* rgba);

// Shows the surface on the canvas.
void PresentSurface(const Surface& surface);

// Frames shown so far.
int PresentCount();

}  // namespace platform::web

}  // namespace grindo
