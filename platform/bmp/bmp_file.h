#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/common/surface.h"

namespace grindo {

// BMP images read and converted to RGB565. On the desktop SDL's BMP reader
// decodes them (bmp_file.cpp, the one place outside platform/sdl/ that uses
// SDL: it needs no SDL subsystem, and both desktop backends link it so that
// they read images alike); a build without SDL decodes them with our own
// decoder (bmp_decoder.h), which gives the same pixels. Nothing SDL shows
// through this header.
namespace platform::bmp {

// The largest BMP file read; larger ones are refused unread.
inline constexpr std::size_t kMaxBmpFileBytes = std::size_t{128} << 20;

// True when the header describes an image of a sane size (kMaxSurfaceSide,
// kMaxSurfacePixels) whose palette and pixels lie inside the data: stored as
// they are (1, 4, 8, 16, 24 or 32 bits, 16 and 32 with colour masks too), or
// run-length coded (RLE8, RLE4; bottom row first, each run inside the
// picture, the end mark inside the data). SDL's loader trusts the header, so
// a few bytes claiming billions of pixels would otherwise cost seconds and
// gigabytes.
[[nodiscard]] bool CheckBmpHeader(const std::uint8_t* data, std::size_t size);

// Decodes a BMP held in memory into out; true on success.
[[nodiscard]] bool DecodeBmp(const std::uint8_t* data, std::size_t size, Bitmap* out);

// Reads and decodes the named file; true on success.
[[nodiscard]] bool LoadBmpFile(const char* path, Bitmap* out);

}  // namespace platform::bmp

}  // namespace grindo
