#pragma once

#include <cstdint>

namespace grindo {

// Text drawn with the 16 x 16 glyphs of the font sheet onto the back buffer.

inline constexpr int kGlyphSize = 16;
inline constexpr int kTextCellLimit = 40;  // the width of the screen in glyphs

// Draws the glyph of code with its top left corner at (x, y); codes outside
// 32 to 127 have no glyph and draw nothing.
void DrawGlyph(int x, int y, int code);

// Draws text from (x, y), character i at x + 16 i. The text ends at its first
// code of 125 or more ('~') or after its 40th character; every other byte,
// NUL and bytes 128 to 255 included, takes its cell.
void DrawTextLine(int x, int y, const char* text);

// Draws the five lowest decimal digits of value without leading zeros, the
// last digit at (x, y) and each earlier one 16 pixels further left.
void DrawNumber(int x, int y, std::uint32_t value);

}  // namespace grindo
