#pragma once

#include <cstddef>
#include <cstdint>

namespace grindo {

// The parts of a BMP file's headers that every decoder of ours reads, and
// their reading; shared by the header check and our decoder.
namespace platform::bmp {

inline constexpr std::size_t kFileHeaderBytes = 14;
inline constexpr std::uint32_t kCoreHeaderBytes = 12;  // the old header with 16-bit sizes
inline constexpr std::uint32_t kInfoHeaderBytes = 40;
inline constexpr std::uint32_t kLargestHeaderBytes = 124;
inline constexpr std::uint32_t kUncompressed = 0;
inline constexpr std::uint32_t kRle8 = 1;  // 8-bit indexes, run-length coded
inline constexpr std::uint32_t kRle4 = 2;  // 4-bit indexes, run-length coded
inline constexpr std::uint32_t kBitFields = 3;

inline std::uint32_t ReadU16(const std::uint8_t* p) {
  return p[0] | (std::uint32_t{p[1]} << 8);
}

inline std::uint32_t ReadU32(const std::uint8_t* p) {
  return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

struct BmpHeader {
  std::uint32_t pixelOffset = 0;
  std::uint32_t headerBytes = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: rows stored top row first
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uint32_t imageBytes = 0;  // the pixel data's length; 0 for "the rest of the file"
  std::uint32_t coloursUsed = 0;

  bool RunLengthCoded() const { return compression == kRle8 || compression == kRle4; }
};

// True when the header describes an image of a sane size (kMaxSurfaceSide,
// kMaxSurfacePixels) whose palette and pixels lie inside the data: stored as
// they are (1, 4, 8, 16, 24 or 32 bits, 16 and 32 with colour masks too), or
// run-length coded (RLE8, RLE4; bottom row first, each run inside the
// picture, the end mark inside the data). SDL's loader trusts the header, so
// a few bytes claiming billions of pixels would otherwise cost seconds and
// gigabytes; every decoder checks it first.
[[nodiscard]] bool CheckBmpHeader(const std::uint8_t* data, std::size_t size);

// Reads the file header and the info header (or the old core header);
// false when the data is no BMP or too short for its header.
bool ParseHeader(const std::uint8_t* data, std::size_t size, BmpHeader* header);

}  // namespace platform::bmp

}  // namespace grindo
