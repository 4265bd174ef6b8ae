#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/common/surface.h"

namespace grindo {

// The desktop's BMP decoding: SDL's BMP reader (after the header check) and
// its conversion to RGB565. It needs no SDL subsystem.
namespace platform::sdl {

// Decodes a BMP held in memory into out; true on success.
[[nodiscard]] bool DecodeBmp(const std::uint8_t* data, std::size_t size, Bitmap* out);

}  // namespace platform::sdl

}  // namespace grindo
