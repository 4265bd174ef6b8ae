#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/common/surface.h"

namespace grindo {

// Our own BMP decoder, for every backend but the desktop's (which has SDL's
// reader, platform/sdl/sdl_bmp.h): the files CheckBmpHeader takes (1, 4, 8,
// 16, 24 and 32 bits, colour masks, RLE8 and RLE4), decoded to the RGB565
// pixels SDL's reader and conversion give: 8-bit channels cut to 5 and 6
// bits, narrower ones scaled to 8 bits first, rounding down.
namespace platform::bmp {

// Decodes a BMP that CheckBmpHeader takes into out; false for any other.
[[nodiscard]] bool DecodeBmp(const std::uint8_t* data, std::size_t size, Bitmap* out);

}  // namespace platform::bmp

}  // namespace grindo
