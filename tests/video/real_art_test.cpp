#include <algorithm>
#include <filesystem>

#include "tests/video/video_fixture.h"

namespace grindo {

namespace video_test {
namespace {

// The art the build draws into the data folder, when it is there: it loads,
// has the sizes the frames are laid out for, and its tiles hold no black,
// because no frame is cleared and black would let old pictures show through.
TEST(RealArt, TheBuiltImagesLoadAtTheirLayoutSizesWithBlackFreeTiles) {
  const std::filesystem::path data = GRINDO_DATA_DIR;
  for (const char* file : kSpriteFiles) {
    if (!std::filesystem::exists(data / file)) {
      GTEST_SKIP() << file << " is not built";
    }
  }
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(data);
  ResetDisplayState();
  const int started = InitDisplay(nullptr);
  const int loaded = started == 1 ? LoadSprites() : 0;
  std::filesystem::current_path(previous);
  ASSERT_EQ(started, 1);
  ASSERT_EQ(loaded, 1);
  for (int id = 0; id < kSpriteCount; ++id) {
    SCOPED_TRACE(kSpriteFiles[id]);
    const platform::Surface& sprite = *displaySurfaces.sprites[id];
    if (id == SpriteIndex(Zeichensatz)) {
      EXPECT_GE(sprite.width, 512);
      EXPECT_GE(sprite.height, 48);
      continue;
    }
    EXPECT_EQ(sprite.width, 32);
    EXPECT_EQ(sprite.height, 32);
    if (id >= SpriteIndex(Leer) && id <= SpriteIndex(Keks)) {
      EXPECT_EQ(std::count(sprite.pixels.begin(), sprite.pixels.end(), 0), 0);
    }
  }
  ResetDisplayState();
}

}  // namespace
}  // namespace video_test

}  // namespace grindo
