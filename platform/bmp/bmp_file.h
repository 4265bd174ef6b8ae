#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/common/surface.h"

// BMP images read by SDL's loader and converted to RGB565. Needs no SDL
// subsystem, so the headless backend uses it too.
namespace platform::bmp {

// The largest BMP file read; larger ones are refused unread.
inline constexpr std::size_t kMaxBmpFileBytes = std::size_t{128} << 20;

// 0 when the header describes an uncompressed image of a sane size whose
// pixels lie inside the data; SDL's loader trusts the header, so a few bytes
// claiming billions of pixels would otherwise cost seconds and gigabytes.
int CheckBmpHeader(const std::uint8_t* data, std::size_t size);

// Decodes a BMP held in memory into out; 0 on success.
int DecodeBmp(const std::uint8_t* data, std::size_t size, Bitmap* out);

// Reads and decodes the named file; 0 on success.
int LoadBmpFile(const char* path, Bitmap* out);

}  // namespace platform::bmp
