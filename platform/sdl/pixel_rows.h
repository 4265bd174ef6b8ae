#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace grindo {

// The frame's RGB565 rows turned into the window's pixels: widened to XRGB8888
// (four pixels a vector), repeated for a whole scale, or mapped through a
// table for other formats; and the finished rows streamed into the window's
// surface.
namespace platform::sdl {

inline constexpr std::size_t kRgb565Values = 65536;

// An RGB565 pixel as XRGB8888, alpha opaque for formats that carry one.
std::uint32_t Xrgb8888Of(std::uint32_t pixel);

bool IsXrgb8888(const SDL_PixelFormat& format);
bool IsRgb565(const SDL_PixelFormat& format);

// A row widened to XRGB8888.
void WidenRowToXrgb8888(const std::uint16_t* from, int count, std::uint32_t* to);

// A row widened and each pixel written Scale (2, 3 or 4) times side by side.
template <int Scale>
void WidenAndRepeat(const std::uint16_t* from, int count, std::uint32_t* to);

// Each pixel of the row written repeat times side by side.
void RepeatPixels(const std::uint32_t* from, int count, int repeat, std::uint32_t* to);

// The low `bytes` bytes of value, in memory order.
void StoreBytes(std::uint8_t* to, std::uint32_t value, int bytes);

// Copies a finished output row into the window surface.
void CopyRowOut(std::uint8_t* to, const std::uint8_t* from, std::size_t bytes);

// Makes the streamed rows visible before the window system is told of them.
void FinishCopies();

}  // namespace platform::sdl

}  // namespace grindo
