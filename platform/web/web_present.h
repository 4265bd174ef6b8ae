#pragma once

#include "platform/common/surface.h"

namespace grindo {

// The picture's way onto the page's canvas: only the bands that changed
// since the last present (common/changed_rows.h) are widened from RGB565 to
// RGBA and put there. The flip chain's back buffer holds the picture shown
// before, so the new one is compared with it.
namespace platform::web {

// Shows the surface on the canvas.
void PresentSurface(const Surface& surface);

// Frames shown so far.
int PresentCount();

}  // namespace platform::web

}  // namespace grindo
