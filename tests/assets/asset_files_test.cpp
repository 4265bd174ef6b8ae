// The generated data files as the game will read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/data_files.h"
#include "data_file_readers.h"

namespace grindo {

namespace {

// Each file's place in the data list: kGeist1 ... kZeichensatz, kGunShot ... kTutb.
#define GRINDO_FILE_INDEX(name, index) [[maybe_unused]] constexpr std::size_t k##name = index;
// Image and sound constants share one scope, so a name may occur in only one of the two lists.
// Each index counts within its own array: image constants belong with kImageFileNames, sound
// constants with kSoundFileNames. Not every constant is used, hence maybe_unused.
GRINDO_EACH_IMAGE_FILE(GRINDO_FILE_INDEX)
GRINDO_EACH_SOUND_FILE(GRINDO_FILE_INDEX)
#undef GRINDO_FILE_INDEX

// The listed images from first to last.
std::vector<std::string> Images(std::size_t first, std::size_t last) {
  // Both ends are included, so 1 is added for the iterator range, whose end is exclusive.
  return {kImageFileNames.begin() + first, kImageFileNames.begin() + last + 1};
}

// These groups rely on the order of the image list: a file inserted between the first and last
// name joins the group and is tested with it.
const std::vector<std::string> kTiles = Images(kLeer, kKeks);
const std::vector<std::string> kGhosts = Images(kGeist1, kGeist8);
const std::vector<std::string> kHero = Images(kMun1, kMun8);
const std::string kFontSheet = kImageFileNames[kZeichensatz];

// A failed read is recorded and gives a 0 x 0 picture, so the test goes on. Callers must check the
// size before they read pixels, because At does not check its range.
Picture Load(const std::string& file) {
  auto picture = ReadBmp(DataPath(file));
  EXPECT_TRUE(picture.has_value()) << file << " is not a 24-bit bottom-up BMP";
  return picture.value_or(Picture{});
}

// The rectangle must lie inside the picture. Visible means anything but pure black, which is the
// transparent colour.
int VisibleCount(const Picture& p, int left, int top, int width, int height) {
  int count = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      count += p.At(x, y).IsTransparent() ? 0 : 1;
    }
  }
  return count;
}

// Each pair is compared once, which makes 28 comparisons for eight pictures. Size and all pixels
// are compared, so a single differing pixel is enough to pass.
void ExpectPairwiseDifferent(const std::vector<std::string>& files) {
  std::vector<Picture> pictures;
  for (const auto& f : files) {
    pictures.push_back(Load(f));
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      EXPECT_NE(pictures[i], pictures[j]) << files[i] << " looks like " << files[j];
    }
  }
}

TEST(AssetImages, EveryImageIsA24BitBmpOfItsSize) {
  std::vector<std::string> small = kGhosts;
  small.insert(small.end(), kTiles.begin(), kTiles.end());
  small.insert(small.end(), kHero.begin(), kHero.end());
  for (const auto& file : small) {
    Picture p = Load(file);
    EXPECT_EQ(p.width, 32) << file;
    EXPECT_EQ(p.height, 32) << file;
  }
  Picture sheet = Load(kFontSheet);
  // 32 cells across and 3 down, each 16 x 16, hold the 96 codes from 32 to 127.
  EXPECT_EQ(sheet.width, 512);
  EXPECT_EQ(sheet.height, 48);
}

TEST(AssetImages, TilesHaveNoPixelThatBecomesBlackIn565) {
  // The frame is never cleared: a black tile pixel would show an old frame.
  for (const auto& file : kTiles) {
    Picture p = Load(file);
    // 565 drops the low bits, so a colour can turn black without being 0: (7, 3, 7) does, while
    // (8, 0, 0) does not.
    EXPECT_TRUE(std::none_of(p.pixels.begin(), p.pixels.end(), [](Pixel c) {
      return c.IsBlackIn565();
    })) << file;
  }
}

TEST(AssetImages, FiguresStandOnATransparentBorderWithABodyInside) {
  std::vector<std::string> figures = kGhosts;
  figures.insert(figures.end(), kHero.begin(), kHero.end());
  for (const auto& file : figures) {
    Picture p = Load(file);
    // The coordinates below assume 32 x 32 and would read outside a smaller picture; a wrong size
    // is reported by the size test.
    if (p.width != 32 || p.height != 32) {
      continue;
    }
    // Adds up the four one-pixel edges. Corner pixels are counted twice, which does not matter
    // when the sum must be 0.
    int frame = VisibleCount(p, 0, 0, 32, 1) + VisibleCount(p, 0, 31, 32, 1) +
                VisibleCount(p, 0, 0, 1, 32) + VisibleCount(p, 31, 0, 1, 32);
    EXPECT_EQ(frame, 0) << file << " touches the edge of its cell";
    EXPECT_EQ(VisibleCount(p, 0, 0, 3, 3) + VisibleCount(p, 29, 29, 3, 3), 0) << file;
    int body = VisibleCount(p, 0, 0, 32, 32);
    // In whole numbers the limits are 341 and 921 of 1024 pixels, so a body has 342 to 920 visible
    // ones.
    EXPECT_GT(body, 32 * 32 / 3) << file;
    EXPECT_LT(body, 32 * 32 * 9 / 10) << file;
  }
}

TEST(AssetImages, HeroMouthMovesAndEveryGhostLookIsItsOwn) {
  ExpectPairwiseDifferent(kHero);
  ExpectPairwiseDifferent(kGhosts);
}

// Cuts one cell out of the font sheet. 'A' is 65, 33 places after the space, so it sits in column
// 1 of row 1, at pixel (16, 16). The code must be from 32 to 127, or the cell lies outside the
// sheet.
Picture GlyphOf(const Picture& sheet, int code) {
  Picture glyph{16, 16, {}};
  int left = (code - 32) % 32 * 16;
  int top = (code - 32) / 32 * 16;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      glyph.pixels.push_back(sheet.At(left + x, top + y));
    }
  }
  return glyph;
}

TEST(AssetFont, EveryPrintableGlyphHasInkAndSpaceIsEmpty) {
  Picture sheet = Load(kFontSheet);
  ASSERT_EQ(sheet.width, 512);
  ASSERT_EQ(sheet.height, 48);
  EXPECT_EQ(VisibleCount(GlyphOf(sheet, ' '), 0, 0, 16, 16), 0);
  std::vector<Picture> glyphs;
  for (int code = 33; code <= 127; ++code) {
    Picture glyph = GlyphOf(sheet, code);
    EXPECT_GE(VisibleCount(glyph, 0, 0, 16, 16), 12) << "code " << code;
    // glyphs holds only the codes already passed, with code 33 at index 0; the current glyph is
    // added after the comparison so that it never meets itself.
    for (int earlier = 33; earlier < code; ++earlier) {
      EXPECT_NE(glyph, glyphs[static_cast<size_t>(earlier - 33)])
          << "codes " << earlier << " and " << code << " look alike";
    }
    glyphs.push_back(glyph);
  }
}

// Rows count downwards, so a larger result means lower on the line. An empty glyph gives -1, which
// is above every real row.
int LowestVisibleRow(const Picture& glyph) {
  for (int y = glyph.height - 1; y >= 0; --y) {
    if (VisibleCount(glyph, 0, y, glyph.width, 1) > 0) {
      return y;
    }
  }
  return -1;
}

TEST(AssetFont, DescendersReachBelowTheLineTheOtherLettersStandOn) {
  Picture sheet = Load(kFontSheet);
  ASSERT_EQ(sheet.height, 48);
  const std::string descenders = "gjpqy";
  int line = -1;
  // The range from 'A' to 'z' includes six signs between 'Z' and 'a', which isalpha filters out.
  // The line becomes the lowest row that any remaining letter reaches, and each descender must go
  // strictly below it.
  for (int code = 'A'; code <= 'z'; ++code) {
    if (std::isalpha(code) && descenders.find(static_cast<char>(code)) == std::string::npos) {
      line = std::max(line, LowestVisibleRow(GlyphOf(sheet, code)));
    }
  }
  for (char letter : descenders) {
    EXPECT_GT(LowestVisibleRow(GlyphOf(sheet, letter)), line) << letter << " sits on the line";
  }
}

struct EffectCase {
  const char* file;
  double minSeconds;
  double maxSeconds;
};

TEST(AssetSounds, EveryEffectIsQuietEnoughShortEnoughAndStartsAndEndsAtRest) {
  // A dot is eaten every 11 frames at the fastest level (183 ms): the drip
  // must be over well before the next one.
  const EffectCase cases[] = {{kSoundFileNames[kDrip], 0.04, 0.12},
                              {kSoundFileNames[kGunShot], 0.1, 1.0},
                              {kSoundFileNames[kTuta], 0.6, 1.5},
                              {kSoundFileNames[kThunder], 0.4, 1.5},
                              {kSoundFileNames[kTutb], 0.2, 0.6}};
  for (const EffectCase& c : cases) {
    auto sound = ReadWav(DataPath(c.file));
    ASSERT_TRUE(sound.has_value()) << c.file << " is not 16-bit PCM mono WAVE";
    // The file is mono, so one sample is one step in time: 2205 samples at 22050 Hz last 0.1
    // seconds.
    double seconds = static_cast<double>(sound->samples.size()) / sound->sampleRate;
    EXPECT_GE(seconds, c.minSeconds) << c.file;
    EXPECT_LE(seconds, c.maxSeconds) << c.file;
    int peak = 0;
    long long sum = 0;
    for (int16_t s : sound->samples) {
      // Widened to int first, because -32768 has no positive counterpart in 16 bits.
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      sum += s;
    }
    // Loud enough to hear, below -2 dBFS, no DC worth a click.
    EXPECT_GT(peak, 8000) << c.file;
    // 26000 of 32768 is about 0.793 of full scale, or -2.01 dB.
    EXPECT_LT(peak, 26000) << c.file;
    EXPECT_LT(std::abs(static_cast<double>(sum) / sound->samples.size()), 100) << c.file;
    EXPECT_LT(std::abs(sound->samples.front()), 200) << c.file;
    EXPECT_LT(std::abs(sound->samples.back()), 200) << c.file;
  }
}

TEST(AssetIcon, IsA128PixelPng) {
  auto bytes = ReadBytes(DataPath("grindo-molax.png"));
  ASSERT_TRUE(bytes.has_value());
  // The 8-byte signature and the whole IHDR chunk of 25 bytes, so the reads below stay inside the
  // file.
  ASSERT_GE(bytes->size(), 33u);
  const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, bytes->begin()));
  // PNG stores numbers with the high byte first. The width stands at 16, after the signature and
  // the chunk's 4-byte length and 4-byte type.
  auto be32 = [&](size_t at) {
    return ((*bytes)[at] << 24) | ((*bytes)[at + 1] << 16) | ((*bytes)[at + 2] << 8) |
           (*bytes)[at + 3];
  };
  EXPECT_EQ(be32(16), 128);  // IHDR width
  EXPECT_EQ(be32(20), 128);  // IHDR height
}

}  // namespace

}  // namespace grindo
