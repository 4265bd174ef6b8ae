// The four 32 x 32 board tiles. They are drawn over the previous frame without
// any clearing, so every pixel of them is opaque.
#pragma once

#include "image.h"

namespace grindo {

namespace assets {

inline constexpr int kCell = 32;

Image MakeFloorTile();   // Leer
Image MakeWallTile();    // Mauer
Image MakeDotTile();     // Punkt
Image MakeCookieTile();  // Keks

}  // namespace assets

}  // namespace grindo
