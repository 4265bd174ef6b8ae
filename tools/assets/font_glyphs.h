// The font's letter shapes, typed as 5 x 8 pixel maps; the font sheet draws
// them at twice that size with smoothed diagonals and an outline.
#pragma once

namespace grindo {

namespace assets {

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 8;  // seven above the baseline, one below
inline constexpr int kFirstGlyph = 32;
inline constexpr int kGlyphCount = 96;  // codes 32 to 127

using GlyphRows = const char* [kGlyphRows];

extern const GlyphRows kGlyphs[kGlyphCount];

}  // namespace assets

}  // namespace grindo
