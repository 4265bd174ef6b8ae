#include <string>

#include "platform/headless/headless_display.h"
#include "tests/video/video_fixture.h"
#include "video/font.h"

namespace grindo {

namespace video_test {
namespace {

using FontTest = VideoTest;

// What each 16-pixel cell of a row should show: a glyph code, or -1 for untouched.
void ExpectCells(const platform::Surface& surface, int x, int y, const std::vector<int>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int cellX = x + 16 * static_cast<int>(i);
    const std::uint16_t colour = cells[i] < 0 ? kBackground : GlyphColour(cells[i]);
    EXPECT_TRUE(BlockIs(surface, cellX, y, 16, 16, colour))
        << "cell " << i << " at x " << cellX << " should be " << cells[i];
  }
}

TEST_F(FontTest, EachCodeDrawsItsGlyphOfTheSheetAndOthersDrawNothing) {
  Start();
  for (int code = -128; code < 256; ++code) {
    SCOPED_TRACE(code);
    Paint(Back(), kBackground);
    DrawGlyph(200, 100, code);
    const bool hasGlyph = code >= 32 && code <= 127;
    EXPECT_TRUE(BlockIs(Back(), 200, 100, 16, 16, hasGlyph ? GlyphColour(code) : kBackground));
    EXPECT_TRUE(BlockIs(Back(), 216, 100, 16, 16, kBackground));
    EXPECT_TRUE(BlockIs(Back(), 200, 116, 16, 16, kBackground));
  }
  // The backquote opens sheet row 2: its source is (0, 32).
  Paint(Back(), kBackground);
  DrawGlyph(0, 0, '`');
  EXPECT_EQ(Back().At(0, 0), GlyphColour(96));
  EXPECT_EQ(displaySurfaces.sprites[SpriteIndex(Zeichensatz)]->At(0, 32), GlyphColour(96));
}

TEST_F(FontTest, TextLinesEndAtTildeOrAtCodesOf125AndMore) {
  Start();
  struct Case {
    std::string text;
    std::vector<int> cells;
  };
  const Case cases[] = {
      {"Punkte :~", {'P', 'u', 'n', 'k', 't', 'e', ' ', ':', -1, -1}},
      {"ab}cd~", {'a', 'b', -1, -1, -1}},
      {"ab\x7f"
       "cd~",
       {'a', 'b', -1, -1, -1}},
      {"~abc", {-1, -1, -1}},
      {std::string("a\0b~", 4), {'a', -1, 'b', -1}},  // NUL takes a cell
      {"Gr\xc3\xbc\xdf"
       "e~",
       {'G', 'r', -1, -1, -1, 'e', -1}},  // bytes 128 to 255 too
      {"\x01\x1f"
       "A~",
       {-1, -1, 'A', -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Paint(Back(), kBackground);
    DrawTextLine(48, 200, c.text.c_str());
    ExpectCells(Back(), 48, 200, c.cells);
  }
}

TEST_F(FontTest, ATextIsCutAfterItsFortiethCharacter) {
  Start();
  // Drawn from x = -80 so that a 41st cell would fall on the screen at x 560.
  const std::string text(45, 'A');
  DrawTextLine(-80, 0, text.c_str());
  EXPECT_TRUE(BlockIs(Back(), 0, 0, 560, 16, GlyphColour('A')));
  EXPECT_TRUE(BlockIs(Back(), 560, 0, 80, 16, kBackground));
  // Exactly 40 characters without an end mark: nothing past them is read.
  const std::string forty(40, 'B');
  char exact[40];
  forty.copy(exact, 40);
  Paint(Back(), kBackground);
  DrawTextLine(0, 32, exact);
  EXPECT_TRUE(BlockIs(Back(), 0, 32, 640, 16, GlyphColour('B')));
}

TEST_F(FontTest, NumbersAreRightAlignedWithoutLeadingZeros) {
  Start();
  struct Case {
    std::uint32_t value;
    std::vector<int> cells;  // from x - 80 to x
  };
  const Case cases[] = {
      {0, {-1, -1, -1, -1, -1, '0'}},
      {7, {-1, -1, -1, -1, -1, '7'}},
      {105, {-1, -1, -1, '1', '0', '5'}},
      {99999, {-1, '9', '9', '9', '9', '9'}},
      {10000, {-1, '1', '0', '0', '0', '0'}},
      {100000, {-1, -1, -1, -1, -1, '0'}},
      {123456, {-1, '2', '3', '4', '5', '6'}},
      {1000500, {-1, -1, -1, '5', '0', '0'}},
      {4294967295u, {-1, '6', '7', '2', '9', '5'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Paint(Back(), kBackground);
    DrawNumber(608, 456, c.value);
    ExpectCells(Back(), 608 - 80, 456, c.cells);
    EXPECT_TRUE(BlockIs(Back(), 624, 456, 16, 16, kBackground));
  }
}

TEST_F(FontTest, ASmallFontSheetDrawsOnlyWhatItHas) {
  // 100 x 20: six glyphs of row 0 exist whole, the seventh and those of row 1 in part.
  WriteFile(kSpriteFiles[SpriteIndex(Zeichensatz)], Bmp24(FontSheet(100, 20)));
  Start();
  DrawTextLine(0, 0, " !\"#$%&'A`~");
  ExpectCells(Back(), 0, 0, {' ', '!', '"', '#', '$', '%'});
  EXPECT_TRUE(BlockIs(Back(), 96, 0, 4, 16, GlyphColour('&')));
  EXPECT_TRUE(BlockIs(Back(), 100, 0, 12, 16, kBackground));
  EXPECT_TRUE(BlockIs(Back(), 112, 0, 16, 16, kBackground));
  // 'A' of row 1 keeps the four pixel rows the sheet has of it; '`' of row 2 has none.
  EXPECT_TRUE(BlockIs(Back(), 128, 0, 16, 4, GlyphColour('A')));
  EXPECT_TRUE(BlockIs(Back(), 128, 4, 16, 12, kBackground));
  EXPECT_TRUE(BlockIs(Back(), 144, 0, 496, 16, kBackground));
  EXPECT_TRUE(BlockIs(Back(), 0, 16, 640, 464, kBackground));
}

}  // namespace
}  // namespace video_test

}  // namespace grindo
