/*
 * Sets up the display on the headless platform, loads sprites, blits and presents, and checks the
 * pixels, the number of live objects and the log of platform calls. The order is InitDisplay,
 * LoadSprites, drawing into the back buffer, PresentFrame and ReleaseDisplay, and image files must
 * be in place before the loading. State is shared through displaySurfaces, pendingError and the
 * headless layer's faults, log and counters, so the failure tests that loop over cases reset what
 * they rely on in each round.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "game/pending_error.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_display.h"
#include "tests/platform/file/fifo.h"
#include "tests/video/video_fixture.h"

namespace grindo {

namespace video_test {
namespace {

namespace headless = platform::headless;

using DisplayTest = VideoTest;

TEST_F(DisplayTest, EachFailingSetUpStepStoresItsTextAndStopsThere) {
  struct Case {
    const char* operation;
    const char* text;
  };
  const Case cases[] = {
      {"CreateDisplayDevice", "DirectDrawCreate FAILED"},
      {"SetExclusiveFullScreen", "SetCooperativeLevel FAILED"},
      {"SetDisplayMode", "Error Setting Display Mode"},
      {"CreateFlipChain", "CreateSurface FAILED"},
      {"GetAttachedBackBuffer", "CreateSurface FAILED"},
  };
  // The last two steps store the same text, so only the log of calls tells which of them failed.
  const std::vector<std::string> order = {"CreateDisplayDevice", "SetExclusiveFullScreen",
                                          "SetDisplayMode", "CreateFlipChain",
                                          "GetAttachedBackBuffer"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    ResetDisplayState();
    // Cleared so that a text left by the round before cannot pass for this one's.
    pendingError = nullptr;
    headless::ResetFaults();
    headless::ClearCallLog();
    headless::SetCallRecording(true);
    headless::FailCall(c.operation);
    EXPECT_EQ(InitDisplay(nullptr), 0);
    ASSERT_NE(pendingError, nullptr);
    EXPECT_STREQ(pendingError, c.text);
    // The steps after the failing one are not tried.
    const auto failed = std::find(order.begin(), order.end(), c.operation);
    // The log must end with the failing call itself: when SetDisplayMode fails, it holds the first
    // three names.
    EXPECT_EQ(headless::CallLog(), std::vector<std::string>(order.begin(), failed + 1));
    // What was made stays until the release, which frees it all.
    ReleaseDisplay();
    EXPECT_EQ(headless::LiveDisplayDevices(), 0);
    EXPECT_EQ(headless::LiveSurfaces(), 0);
  }
}

TEST_F(DisplayTest, ReleaseFreesEverythingOnceAndLeavesEveryMemberNull) {
  Start();
  EXPECT_EQ(headless::LiveDisplayDevices(), 1);
  // Primary and back buffer form one flip chain and count as one surface; each sprite adds
  // another.
  EXPECT_EQ(headless::LiveSurfaces(), 1 + kSpriteCount);
  ReleaseDisplay();
  EXPECT_EQ(displaySurfaces.directDraw, nullptr);
  EXPECT_EQ(displaySurfaces.primary, nullptr);
  EXPECT_EQ(displaySurfaces.backBuffer, nullptr);
  for (platform::Surface* sprite : displaySurfaces.sprites) {
    EXPECT_EQ(sprite, nullptr);
  }
  EXPECT_EQ(headless::LiveDisplayDevices(), 0);
  EXPECT_EQ(headless::LiveSurfaces(), 0);
  ReleaseDisplay();  // a second release finds nothing to free
  EXPECT_EQ(headless::LiveSurfaces(), 0);
  // Drawing after the release reaches no freed memory.
  BlitSprite(0, 0, Leer);
  PresentFrame();
}

TEST_F(DisplayTest, SpritesLoadInOrderAtTheirOwnSizeWithBlackAsKey) {
  Start();
  for (int id = 0; id < kSpriteCount; ++id) {
    const platform::Surface* sprite = displaySurfaces.sprites[id];
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->sourceKeyed);
    EXPECT_EQ(sprite->keyLow, 0);
    EXPECT_EQ(sprite->keyHigh, 0);
    // The font sheet holds the 96 glyphs from code 32 to 127 in three rows of 32, each glyph 16 x
    // 16, hence 512 x 48.
    const bool font = id == SpriteIndex(Zeichensatz);
    EXPECT_EQ(sprite->width, font ? 512 : 32);
    EXPECT_EQ(sprite->height, font ? 48 : 32);
    if (!font) {
      EXPECT_TRUE(BlockIs(*sprite, 0, 0, 32, 32, SpriteColour(static_cast<SpriteId>(id))));
    }
  }
}

// Files that give no bitmap, each put in place of one image in the middle of the order.
std::vector<std::uint8_t> LyingHeader() {
  // About 3 KB that claim 32 x 184 million pixels.
  std::vector<std::uint8_t> bytes = Bmp24(SolidPicture(32, 32, 0x07E0));
  bytes.resize(3000);
  // With 96 bytes a row this height asks for about 17.7 billion bytes, more than 32 bits can
  // count, so a size worked out in 32 bits would come out wrong.
  const std::uint32_t height = 184000000;
  std::memcpy(&bytes[22], &height, 4);
  return bytes;
}

TEST_F(DisplayTest, ABadImageStopsTheLoadingWithErrorLoadingImage) {
  // What stands in the image's place: nothing, a file of these bytes, or a
  // FIFO (which must be refused at once, not waited on).
  enum class Place { kNothing, kFile, kFifo };
  struct Case {
    const char* name;
    Place place;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> truncated = Bmp24(SolidPicture(32, 32, 0x07E0));
  truncated.resize(truncated.size() - 1);
  // As long as a valid 24-bit 32 x 32 file, so the length alone does not give it away. The pattern
  // starts with 3, 10, 17 and so lacks the "BM" mark.
  std::vector<std::uint8_t> garbage(3126);
  for (std::size_t i = 0; i < garbage.size(); ++i) {
    garbage[i] = static_cast<std::uint8_t>(i * 7 + 3);
  }
  const Case cases[] = {
      {"missing", Place::kNothing, {}},
      {"empty", Place::kFile, {}},
      {"truncated", Place::kFile, truncated},
      {"garbage", Place::kFile, garbage},
      {"lying header", Place::kFile, LyingHeader()},
      {"FIFO", Place::kFifo, {}},
  };
  for (const Case& c : cases) {
    for (SpriteId bad : {Geist1, Keks, Zeichensatz}) {
      SCOPED_TRACE(std::string(c.name) + " " + kSpriteFiles[SpriteIndex(bad)]);
      ResetDisplayState();
      pendingError = nullptr;
      // Writes the whole set again, because the round before replaced or removed one of the
      // images.
      WriteFixtureImages();
      // Declared outside the branches so that the FIFO object lives until the loading has been
      // checked; it stays empty in the other cases.
      std::optional<test::FifoInPlace> fifo;
      if (c.place == Place::kFile) {
        WriteFile(kSpriteFiles[SpriteIndex(bad)], c.bytes);
      } else if (c.place == Place::kFifo) {
        ASSERT_TRUE(fifo.emplace(kSpriteFiles[SpriteIndex(bad)]).Made());
      } else {
        std::filesystem::remove(kSpriteFiles[SpriteIndex(bad)]);
      }
      ASSERT_EQ(InitDisplay(nullptr), 1);
      // Setting up has already made calls of its own; from here the log holds only those of the
      // loading.
      headless::ClearCallLog();
      headless::SetCallRecording(true);
      EXPECT_EQ(LoadSprites(), 0);
      headless::SetCallRecording(false);
      ASSERT_NE(pendingError, nullptr);
      EXPECT_STREQ(pendingError, "Error Loading Image");
      const auto& log = headless::CallLog();
      // The images before the bad one are read, then the bad one, and none after it: a bad image
      // at index 5 means six calls.
      EXPECT_EQ(std::count(log.begin(), log.end(), "LoadBitmapFile"), SpriteIndex(bad) + 1);
      for (int id = 0; id < kSpriteCount; ++id) {
        // Sprites loaded before the failure stay in their slots; the bad one's slot and those
        // after it are null.
        EXPECT_EQ(displaySurfaces.sprites[id] != nullptr, id < SpriteIndex(bad))
            << kSpriteFiles[id];
      }
    }
  }
}

TEST_F(DisplayTest, ASpriteSurfaceThatCannotBeMadeIsAFailedLoad) {
  ASSERT_EQ(InitDisplay(nullptr), 1);
  // The second argument picks which call fails, counted from 1, so the surfaces for the sprites
  // before Punkt are still made.
  headless::FailCall("CreateOffscreenSurface", SpriteIndex(Punkt) + 1);
  EXPECT_EQ(LoadSprites(), 0);
  EXPECT_STREQ(pendingError, "Error Loading Image");
  EXPECT_NE(displaySurfaces.sprites[SpriteIndex(Mauer)], nullptr);
  EXPECT_EQ(displaySurfaces.sprites[SpriteIndex(Punkt)], nullptr);
  EXPECT_EQ(headless::LiveSurfaces(),
            1 + SpriteIndex(Punkt));  // the bitmap was freed, no surface leaked
}

TEST_F(DisplayTest, BlackIsNeverCopiedAndEveryOtherColourIsCopiedUnchanged) {
  Picture mauer = SolidPicture(32, 32, 0);
  // Every third pixel gets a colour and the rest stay black. The largest value is 1 + 1023 * 61 =
  // 62404, which fits 16 bits, so none wraps round to 0, the key.
  for (int i = 0; i < 32 * 32; i += 3) {
    mauer.pixels[i] = static_cast<std::uint16_t>(1 + i * 61);  // all kinds of colours
  }
  // Adds the highest colour value. Index 5 is no multiple of 3, so this pixel was black until now.
  mauer.pixels[5] = 0xFFFF;
  // Must come before Start, which loads the sprites from the files.
  WriteFile(kSpriteFiles[SpriteIndex(Mauer)], Bmp24(mauer));
  Start();
  BlitSprite(100, 200, Mauer);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const std::uint16_t source = mauer.pixels[y * 32 + x];
      ASSERT_EQ(Back().At(100 + x, 200 + y), source == 0 ? kBackground : source) << x << "," << y;
    }
  }
}

TEST_F(DisplayTest, ImagesOfAnySizeLoadAndBlitWhole) {
  WriteFile(kSpriteFiles[SpriteIndex(Mauer)], Bmp24(SolidPicture(7, 5, 0x001F)));
  WriteFile(kSpriteFiles[SpriteIndex(Leer)], Bmp24(SolidPicture(640, 480, 0x07E0)));
  WriteFile(kSpriteFiles[SpriteIndex(Keks)], Bmp24(SolidPicture(1000, 1, 0xF800)));
  Start();
  BlitSprite(10, 20, Mauer);
  EXPECT_TRUE(BlockIs(Back(), 10, 20, 7, 5, 0x001F));
  // The strips just right of and below the 7 x 5 image stay untouched, so the blit takes its size
  // from the sprite and not from a fixed 32 x 32.
  EXPECT_TRUE(BlockIs(Back(), 17, 20, 1, 5, kBackground));
  EXPECT_TRUE(BlockIs(Back(), 10, 25, 7, 1, kBackground));
  BlitSprite(-100, 479, Keks);  // clipped on the left, the right and below
  // The image spans x from -100 to 899, so its columns 100 to 739 fill the screen's 0 to 639.
  EXPECT_TRUE(BlockIs(Back(), 0, 479, 640, 1, 0xF800));
  // Comes last because it covers the whole back buffer and everything drawn before.
  BlitSprite(0, 0, Leer);
  EXPECT_TRUE(BlockIs(Back(), 0, 0, 640, 480, 0x07E0));
}

TEST_F(DisplayTest, CopiesClipAtEveryEdgeOfTheBackBuffer) {
  Start();
  struct Case {
    int x;
    int y;
  };
  // The first case leaves one pixel at the top left and {639, 479} one at the bottom right, while
  // -32, 640 and 480 lie just outside and draw nothing. In the last case x + 32 does not fit an
  // int.
  const Case cases[] = {{-31, -31},
                        {-32, 0},
                        {639, 479},
                        {620, -10},
                        {-5, 470},
                        {640, 0},
                        {0, 480},
                        {-2000000000, 2000000000},
                        {2147483647, -2147483647 - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // Wipes what the case before has drawn.
    Paint(Back(), kBackground);
    BlitSprite(c.x, c.y, Punkt);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        // Worked out in 64 bits, since c.x + 32 would overflow for the largest int.
        const bool inside = std::int64_t{x} >= c.x && std::int64_t{x} < std::int64_t{c.x} + 32 &&
                            std::int64_t{y} >= c.y && std::int64_t{y} < std::int64_t{c.y} + 32;
        ASSERT_EQ(Back().At(x, y), inside ? SpriteColour(Punkt) : kBackground) << x << "," << y;
      }
    }
  }
}

TEST_F(DisplayTest, TheBackBufferHoldsTheFrameBeforeLast) {
  Start();
  // Sets the count to zero, so the numbers below cover only this test's own frames.
  headless::ResetDisplayCounters();
  Paint(Back(), 0x1111);
  PresentFrame();
  EXPECT_EQ(headless::PresentCount(), 1);
  EXPECT_TRUE(BlockIs(*headless::PresentedFrame(), 0, 0, 640, 480, 0x1111));
  Paint(Back(), 0x2222);
  PresentFrame();
  EXPECT_EQ(headless::PresentCount(), 2);
  EXPECT_TRUE(BlockIs(*headless::PresentedFrame(), 0, 0, 640, 480, 0x2222));
  // Presenting swaps the two buffers, so the picture shown first is back for drawing, not a blank
  // one. Whoever draws the next frame has to paint over what is two frames old.
  EXPECT_TRUE(BlockIs(Back(), 0, 0, 640, 480, 0x1111));
  EXPECT_EQ(headless::PresentedFrame(), displaySurfaces.primary);
}

TEST_F(DisplayTest, ThePresentedFrameIsWrittenAsAPng) {
  Start();
  Paint(Back(), 0xFFFF);
  PresentFrame();
  const std::filesystem::path png = directory_ / "frame.png";
  ASSERT_EQ(headless::WritePresentedFramePng(png.c_str()), headless::PngWrite::kWritten);
  std::ifstream file(png, std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  // The first byte of a PNG signature is 0x89, not a letter, so the comparison starts at the
  // second.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  // More than the eight signature bytes, so something follows them.
  EXPECT_GT(std::filesystem::file_size(png), 8u);
  const std::filesystem::path nowhere = directory_ / "no-such-folder" / "frame.png";
  EXPECT_EQ(headless::WritePresentedFramePng(nowhere.c_str()), headless::PngWrite::kFailed);
  // The failed write leaves its reason in errno, here that the folder does not exist.
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

}  // namespace
}  // namespace video_test

}  // namespace grindo
