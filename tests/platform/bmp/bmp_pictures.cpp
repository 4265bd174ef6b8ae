/*
 * Builds 24-bit BMP files in memory from RGB565 pictures. Bmp24 lays out a 54-byte header through
 * the two Put helpers, then widens each pixel's channels to bytes and stores them blue, green,
 * red. A picture must hold width times height pixels, since the loops index by its sides.
 */
#include "tests/platform/bmp/bmp_pictures.h"

namespace grindo {

namespace test_bmp {
namespace {

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  PutU16(out, at, value & 0xFFFF);
  PutU16(out, at + 2, value >> 16);
}

// Repeats the top bits in the freed low ones, so full stays full: 5-bit 31 gives 255, and 16 gives
// 128 | 4 = 132, which shifted back by 3 is 16 again.
std::uint8_t Widen(unsigned value, int bits) {
  return static_cast<std::uint8_t>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

}  // namespace

Picture SolidPicture(int width, int height, std::uint16_t colour) {
  return Picture{width, height, std::vector<std::uint16_t>(std::size_t(width) * height, colour)};
}

std::vector<std::uint8_t> Bmp24(const Picture& picture) {
  // Rounds up to a multiple of 4: two pixels take 6 bytes, stored as 8.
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

}  // namespace test_bmp

}  // namespace grindo
