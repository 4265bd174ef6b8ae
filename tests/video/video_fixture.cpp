/*
 * Builds the world a video test runs in and checks what was drawn. SetUp clears the shared
 * display, game and fault state, enters a scratch directory and writes the images there; Start
 * then opens the display and loads them. Tests compare blocks of the back buffer with the known
 * colours, and TearDown resets the display state and returns to the earlier directory.
 */
#include "tests/video/video_fixture.h"

#include <cstdlib>
#include <fstream>

#include "game/game_state.h"
#include "game/pending_error.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_display.h"

namespace grindo {

namespace video_test {
Picture FontSheet(int width, int height) {
  Picture sheet = SolidPicture(width, height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Cells are 16 pixels square, 32 to a row: x 20, y 16 gives 32 + 32 + 1 = 65.
      const int code = 32 + (y / 16) * 32 + x / 16;
      if (x < 512 && y < 48) {
        sheet.pixels[std::size_t(y) * width + x] = GlyphColour(code);
      }
    }
  }
  return sheet;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteFixtureImages() {
  for (int id = 0; id < kSpriteCount; ++id) {
    const Picture picture = id == SpriteIndex(Zeichensatz)
                                ? FontSheet(512, 48)
                                : SolidPicture(32, 32, SpriteColour(static_cast<SpriteId>(id)));
    WriteFile(kSpriteFiles[id], Bmp24(picture));
  }
}

void Paint(platform::Surface& surface, std::uint16_t colour) {
  std::fill(surface.pixels.begin(), surface.pixels.end(), colour);
}

bool BlockIs(const platform::Surface& surface, int x, int y, int width, int height,
             std::uint16_t colour) {
  // A rectangle wholly outside the surface has no pixels to compare and yields true.
  for (int row = std::max(y, 0); row < std::min(y + height, surface.height); ++row) {
    for (int column = std::max(x, 0); column < std::min(x + width, surface.width); ++column) {
      if (surface.At(column, row) != colour) {
        return false;
      }
    }
  }
  return true;
}

void VideoTest::SetUp() {
  ResetDisplayState();
  ResetGameState();
  platform::headless::ResetFaults();
  platform::headless::ResetDisplayCounters();
  platform::headless::ClearCallLog();
  platform::headless::SetCallRecording(false);
  pendingError = nullptr;
  // Saved before the assertion below, because googletest runs TearDown even after SetUp fails.
  previous_ = std::filesystem::current_path();
  ASSERT_FALSE(scratch_.path().empty());
  directory_ = scratch_.path();
  std::filesystem::current_path(directory_);
  WriteFixtureImages();
}

void VideoTest::TearDown() {
  ResetDisplayState();
  platform::headless::ResetFaults();
  platform::headless::SetCallRecording(false);
  platform::headless::ClearCallLog();
  std::filesystem::current_path(previous_);
}

// A failed assertion leaves only this function, before Back() dereferences the back buffer; the
// calling test continues.
void VideoTest::Start() {
  ASSERT_EQ(InitDisplay(nullptr), 1);
  ASSERT_EQ(LoadSprites(), 1);
  Paint(Back(), kBackground);
}

}  // namespace video_test

}  // namespace grindo
