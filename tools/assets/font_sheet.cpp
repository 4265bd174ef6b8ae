#include "font_sheet.h"

#include <algorithm>
#include <array>

#include "font_glyphs.h"
#include "palette.h"

namespace grindo {

namespace assets {

using namespace palette;

namespace {

constexpr int kInkWidth = kGlyphColumns * 2;
constexpr int kInkHeight = kGlyphRows * 2;  // the whole cell: descenders reach its bottom
constexpr int kCapHeight = (kGlyphRows - 1) * 2;
constexpr int kInkLeft = 3;  // leaves room for the outline and a gap between letters
static_assert(kInkHeight == kGlyphCell, "the glyph rows fill the cell's height");

using InkMask = std::array<std::array<bool, kInkWidth>, kInkHeight>;

bool Ink(const GlyphRows& rows, int x, int y) {
  if (x < 0 || y < 0 || x >= kGlyphColumns || y >= kGlyphRows) {
    return false;
  }
  return rows[y][x] == '#';
}

// Doubles the glyph with the Scale2x rule: each pixel becomes four, and a
// quarter takes its neighbours' value where two of them agree, which rounds
// off diagonal strokes instead of leaving stair steps.
InkMask Enlarge(const GlyphRows& rows) {
  InkMask mask{};
  for (int y = 0; y < kGlyphRows; ++y) {
    for (int x = 0; x < kGlyphColumns; ++x) {
      bool p = Ink(rows, x, y);
      bool up = Ink(rows, x, y - 1);
      bool down = Ink(rows, x, y + 1);
      bool left = Ink(rows, x - 1, y);
      bool right = Ink(rows, x + 1, y);
      bool mixed = up != down && left != right;
      mask[2 * y][2 * x] = (mixed && left == up) ? up : p;
      mask[2 * y][2 * x + 1] = (mixed && up == right) ? right : p;
      mask[2 * y + 1][2 * x] = (mixed && down == left) ? left : p;
      mask[2 * y + 1][2 * x + 1] = (mixed && right == down) ? down : p;
    }
  }
  return mask;
}

bool MaskAt(const InkMask& mask, int x, int y) {
  return x >= 0 && y >= 0 && x < kInkWidth && y < kInkHeight && mask[y][x];
}

void DrawGlyph(Image& sheet, int code, const GlyphRows& rows) {
  const int cellX = ((code - kFirstGlyph) % kSheetColumns) * kGlyphCell + kInkLeft;
  const int cellY = ((code - kFirstGlyph) / kSheetColumns) * kGlyphCell;
  const InkMask mask = Enlarge(rows);
  // The outline above the capitals and below the descenders would fall into
  // the neighbouring cells, so only the rows of this cell are drawn.
  for (int y = 0; y < kInkHeight; ++y) {
    // Warm white at the top fading to gold at the baseline, arcade style;
    // descenders keep the baseline's gold.
    const double depth = std::min(1.0, static_cast<double>(y) / (kCapHeight - 1));
    const Rgb ink = Mix(kTextTop, kTextBottom, depth);
    for (int x = -1; x <= kInkWidth; ++x) {
      if (MaskAt(mask, x, y)) {
        sheet.Set(cellX + x, cellY + y, ink);
        continue;
      }
      bool touches = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          touches = touches || MaskAt(mask, x + dx, y + dy);
        }
      }
      if (touches) {
        sheet.Set(cellX + x, cellY + y, kTextOutline);
      }
    }
  }
}

}  // namespace

Image MakeFontSheet() {
  Image sheet(kSheetColumns * kGlyphCell, 3 * kGlyphCell);
  for (int i = 0; i < kGlyphCount; ++i) {
    DrawGlyph(sheet, kFirstGlyph + i, kGlyphs[i]);
  }
  return sheet;
}

}  // namespace assets

}  // namespace grindo
