#pragma once

#include <cstdint>
#include <vector>

#include "platform/common/surface.h"

namespace grindo {

// The picture's way onto the page's canvas: only the parts that changed
// since the last present are widened from RGB565 to RGBA and put there.
// The flip chain's back buffer holds the picture shown before, so the new
// one is compared with it, band by band of rows: a frame whose changes lie
// far apart (the figures at both ends of the board) puts a few narrow
// rectangles, not one that spans the screen.
namespace platform::web {

struct ChangedRect {
  int x = 0;
  int y = 0;
  int width = 0;  // 0: nothing changed
  int height = 0;
};

inline constexpr int kBandRows = 16;

// For each band of kBandRows rows (the last one may be shorter), the
// bounding rectangle of the pixels in which `now` differs from `before`
// (both width x height); bands without a change are left out. The whole
// picture, as one rectangle, when the sizes differ.
std::vector<ChangedRect> FindChanges(const std::vector<std::uint16_t>& before,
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
