#pragma once

#include <cstdint>
#include <vector>

namespace grindo {

// RGB565 pictures written as BMP files by the tests themselves, for the BMP
// tests and the video tests' fixture images.
namespace test_bmp {

// An RGB565 picture to be written as a BMP file.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;
};

Picture SolidPicture(int width, int height, std::uint16_t colour);

// A 24-bit uncompressed BMP whose colours convert back to exactly these RGB565 values.
std::vector<std::uint8_t> Bmp24(const Picture& picture);

}  // namespace test_bmp

}  // namespace grindo
