#include "video/font.h"

#include "video/display.h"

namespace grindo {

namespace {

constexpr int kFirstGlyphCode = 32;
constexpr int kLastGlyphCode = 127;
constexpr int kGlyphsPerSheetRow = 32;
constexpr int kTextEndCode = 125;  // '}' and above end a text; the texts use '~'
constexpr int kDigitCount = 5;

}  // namespace

void DrawGlyph(int x, int y, int code) {
  if (code < kFirstGlyphCode || code > kLastGlyphCode) {
    return;
  }
  const int column = (code - kFirstGlyphCode) % kGlyphsPerSheetRow;
  const int row = (code - kFirstGlyphCode) / kGlyphsPerSheetRow;
  const platform::Rect glyph{kGlyphSize * column, kGlyphSize * row,
                             kGlyphSize * column + kGlyphSize, kGlyphSize * row + kGlyphSize};
  platform::FastCopy(displaySurfaces.backBuffer, x, y,
                     displaySurfaces.sprites[SpriteIndex(SpriteId::Zeichensatz)], &glyph);
}

void DrawTextLine(int x, int y, const char* text) {
  if (text == nullptr) {
    return;
  }
  for (int i = 0; i < kTextCellLimit; ++i) {
    // Signed on purpose: bytes 128 to 255 are negative codes, take a cell and
    // draw nothing, and never end the text.
    const int code = static_cast<signed char>(text[i]);
    if (code >= kTextEndCode) {
      return;
    }
    DrawGlyph(x + kGlyphSize * i, y, code);
  }
}

void DrawNumber(int x, int y, std::uint32_t value) {
  int digits[kDigitCount];
  std::uint32_t rest = value % 100000;
  for (int& digit : digits) {
    digit = static_cast<int>(rest % 10);
    rest /= 10;
  }
  // The units always; each higher digit only while it or one above it is not 0.
  int shown = kDigitCount;
  while (shown > 1 && digits[shown - 1] == 0) {
    --shown;
  }
  for (int place = 0; place < shown; ++place) {
    DrawGlyph(x - kGlyphSize * place, y, '0' + digits[place]);
  }
}

}  // namespace grindo
