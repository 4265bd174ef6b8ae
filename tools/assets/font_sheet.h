// The font sheet: three rows of 32 glyphs of 16 x 16 pixels, the glyph of
// code k in column (k - 32) mod 32 and row (k - 32) div 32. The background of
// every cell is black, so only the letters reach the screen.
#pragma once

#include "image.h"

namespace grindo {

namespace assets {

inline constexpr int kGlyphCell = 16;
inline constexpr int kSheetColumns = 32;

Image MakeFontSheet();

}  // namespace assets

}  // namespace grindo
