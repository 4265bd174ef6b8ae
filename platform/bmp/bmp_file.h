#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/common/surface.h"

namespace grindo {

// BMP files read whole and decoded to RGB565 by the decoder the backend
// hands in: the desktop's SDL's reader (platform/sdl/sdl_bmp.h), everyone
// else our own (bmp_decoder.h), which gives the same pixels.
namespace platform::bmp {

// The largest BMP file read; larger ones are refused unread.
inline constexpr std::size_t kMaxBmpFileBytes = std::size_t{128} << 20;

// Reads the named file and decodes it with decode; true on success.
[[nodiscard]] bool LoadBmpFile(const char* path, BitmapDecoder decode, Bitmap* out);

}  // namespace platform::bmp

}  // namespace grindo
