#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/surface.h"
#include "tests/platform/bmp/bmp_pictures.h"
#include "tests/scratch_folder.h"
#include "video/display.h"

namespace grindo {

// Fixture images written by the tests themselves: every sprite a solid colour
// of its own, and a font sheet whose glyph k is a solid colour encoding k, so
// that one pixel tells which sprite or glyph was drawn there.
namespace video_test {

using enum SpriteId;

constexpr std::uint16_t SpriteColour(SpriteId id) {
  return static_cast<std::uint16_t>((SpriteIndex(id) + 1)
                                    << 5);  // green only: never a glyph colour
}
constexpr std::uint16_t GlyphColour(int code) {
  return static_cast<std::uint16_t>(0xF800 | code);  // full red plus the code
}
constexpr std::uint16_t kBackground = 0x1234;  // painted before drawing; no sprite or glyph

using test_bmp::Bmp24;
using test_bmp::Picture;
using test_bmp::SolidPicture;

Picture FontSheet(int width, int height);
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Writes the 21 fixture images into the current directory.
void WriteFixtureImages();

// Paints a whole surface with one colour.
void Paint(platform::Surface& surface, std::uint16_t colour);

// True when every pixel of the rectangle, clipped to the surface, has the colour.
bool BlockIs(const platform::Surface& surface, int x, int y, int width, int height,
             std::uint16_t colour);

// A test in a fresh temporary current directory holding the fixture images,
// with every record reset; Start() runs InitDisplay and LoadSprites.
class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Start();
  platform::Surface& Back() { return *displaySurfaces.backBuffer; }

  ScratchFolder scratch_;
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

}  // namespace video_test

}  // namespace grindo
