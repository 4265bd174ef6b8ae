#include "tests/video/video_fixture.h"

#include <cstdlib>
#include <fstream>

#include "game/game_state.h"
#include "game/pending_error.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_display.h"

namespace grindo {

namespace video_test {
namespace {

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  PutU16(out, at, value & 0xFFFF);
  PutU16(out, at + 2, value >> 16);
}

std::uint8_t Widen(unsigned value, int bits) {
  return static_cast<std::uint8_t>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

}  // namespace

Picture SolidPicture(int width, int height, std::uint16_t colour) {
  return Picture{width, height, std::vector<std::uint16_t>(std::size_t(width) * height, colour)};
}

Picture FontSheet(int width, int height) {
  Picture sheet = SolidPicture(width, height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int code = 32 + (y / 16) * 32 + x / 16;
      if (x < 512 && y < 48) {
        sheet.pixels[std::size_t(y) * width + x] = GlyphColour(code);
      }
    }
  }
  return sheet;
}

std::vector<std::uint8_t> Bmp24(const Picture& picture) {
  const std::size_t rowBytes = (std::size_t(picture.width) * 3 + 3) & ~std::size_t{3};
  std::vector<std::uint8_t> out(54 + rowBytes * picture.height, 0);
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, static_cast<std::uint32_t>(out.size()));
  PutU32(out, 10, 54);
  PutU32(out, 14, 40);
  PutU32(out, 18, static_cast<std::uint32_t>(picture.width));
  PutU32(out, 22, static_cast<std::uint32_t>(picture.height));
  PutU16(out, 26, 1);
  PutU16(out, 28, 24);
  for (int y = 0; y < picture.height; ++y) {
    std::uint8_t* row = &out[54 + rowBytes * (picture.height - 1 - y)];  // bottom row first
    for (int x = 0; x < picture.width; ++x) {
      const unsigned pixel = picture.pixels[std::size_t(y) * picture.width + x];
      row[3 * x] = Widen(pixel & 31, 5);
      row[3 * x + 1] = Widen((pixel >> 5) & 63, 6);
      row[3 * x + 2] = Widen(pixel >> 11, 5);
    }
  }
  return out;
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
  ResetDisplayRecords();
  ResetGameRecords();
  platform::headless::ResetFaults();
  platform::headless::ResetDisplayCounters();
  platform::headless::ClearCallLog();
  platform::headless::SetCallRecording(false);
  pendingError = nullptr;
  previous_ = std::filesystem::current_path();
  ASSERT_FALSE(scratch_.path().empty());
  directory_ = scratch_.path();
  std::filesystem::current_path(directory_);
  WriteFixtureImages();
}

void VideoTest::TearDown() {
  ResetDisplayRecords();
  platform::headless::ResetFaults();
  platform::headless::SetCallRecording(false);
  platform::headless::ClearCallLog();
  std::filesystem::current_path(previous_);
}

void VideoTest::Start() {
  ASSERT_EQ(InitDisplay(nullptr), 1);
  ASSERT_EQ(LoadSprites(), 1);
  Paint(Back(), kBackground);
}

}  // namespace video_test

}  // namespace grindo
