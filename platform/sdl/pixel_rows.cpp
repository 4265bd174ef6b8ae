#include "platform/sdl/pixel_rows.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/common/rgb565.h"

namespace grindo {

namespace platform::sdl {

namespace {

// RGB565 widened (common/rgb565.h); opaque alpha for formats that carry one.
// T: one pixel (std::uint32_t) or a vector of them.
template <typename T>
T WidenedToXrgb8888(T pixel) {
  return 0xFF000000u | (common::Red8Of(pixel) << 16) | (common::Green8Of(pixel) << 8) |
         common::Blue8Of(pixel);
}

}  // namespace

std::uint32_t Xrgb8888Of(std::uint32_t pixel) {
  return WidenedToXrgb8888(pixel);
}

bool IsXrgb8888(const SDL_PixelFormat& format) {
  return format.BytesPerPixel == 4 && format.Rmask == 0xFF0000 && format.Gmask == 0xFF00 &&
         format.Bmask == 0xFF;
}

namespace {

// Four pixels a vector: plain SSE2 registers on x86-64.
using Narrow4 = std::uint16_t __attribute__((vector_size(8)));
using Wide4 = std::uint32_t __attribute__((vector_size(16)));

Wide4 WidenFour(const std::uint16_t* from) {
  Narrow4 narrow;
  std::memcpy(&narrow, from, sizeof narrow);
  return WidenedToXrgb8888(__builtin_convertvector(narrow, Wide4));
}

void Store(std::uint32_t* to, Wide4 pixels) {
  std::memcpy(to, &pixels, sizeof pixels);
}

}  // namespace

void WidenRowToXrgb8888(const std::uint16_t* from, int count, std::uint32_t* to) {
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    Store(to + x, WidenFour(from + x));
  }
  for (; x < count; ++x) {
    to[x] = Xrgb8888Of(from[x]);
  }
}

// A row widened and each pixel written Scale times side by side.
template <int Scale>
void WidenAndRepeat(const std::uint16_t* from, int count, std::uint32_t* to) {
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const Wide4 p = WidenFour(from + x);
    std::uint32_t* out = to + static_cast<std::ptrdiff_t>(x) * Scale;
    if constexpr (Scale == 2) {
      Store(out, __builtin_shufflevector(p, p, 0, 0, 1, 1));
      Store(out + 4, __builtin_shufflevector(p, p, 2, 2, 3, 3));
    } else if constexpr (Scale == 3) {
      Store(out, __builtin_shufflevector(p, p, 0, 0, 0, 1));
      Store(out + 4, __builtin_shufflevector(p, p, 1, 1, 2, 2));
      Store(out + 8, __builtin_shufflevector(p, p, 2, 3, 3, 3));
    } else {
      static_assert(Scale == 4);
      Store(out, __builtin_shufflevector(p, p, 0, 0, 0, 0));
      Store(out + 4, __builtin_shufflevector(p, p, 1, 1, 1, 1));
      Store(out + 8, __builtin_shufflevector(p, p, 2, 2, 2, 2));
      Store(out + 12, __builtin_shufflevector(p, p, 3, 3, 3, 3));
    }
  }
  for (; x < count; ++x) {
    std::fill_n(to + static_cast<std::ptrdiff_t>(x) * Scale, Scale, Xrgb8888Of(from[x]));
  }
}

// Each pixel of the row written repeat times side by side.
void RepeatPixels(const std::uint32_t* from, int count, int repeat, std::uint32_t* to) {
  for (int x = 0; x < count; ++x) {
    std::fill_n(to + static_cast<std::ptrdiff_t>(x) * repeat, repeat, from[x]);
  }
}

bool IsRgb565(const SDL_PixelFormat& format) {
  return format.BytesPerPixel == 2 && format.Rmask == 0xF800 && format.Gmask == 0x07E0 &&
         format.Bmask == 0x001F;
}

void StoreBytes(std::uint8_t* to, std::uint32_t value, int bytes) {
  std::memcpy(to, &value, static_cast<std::size_t>(bytes));  // little-endian machines only
}

// Copies a finished output row into the window surface. The surface is read
// next by the window system, not by us: streaming stores write it without
// first reading each line into the cache.
void CopyRowOut(std::uint8_t* to, const std::uint8_t* from, std::size_t bytes) {
#if defined(__SSE2__)
  const std::size_t head =
      std::min(bytes, (16 - (reinterpret_cast<std::uintptr_t>(to) & 15)) & std::size_t{15});
  std::memcpy(to, from, head);
  std::size_t at = head;
  for (; at + 64 <= bytes; at += 64) {
    const auto* in = reinterpret_cast<const __m128i*>(from + at);
    auto* out = reinterpret_cast<__m128i*>(to + at);
    _mm_stream_si128(out, _mm_loadu_si128(in));
    _mm_stream_si128(out + 1, _mm_loadu_si128(in + 1));
    _mm_stream_si128(out + 2, _mm_loadu_si128(in + 2));
    _mm_stream_si128(out + 3, _mm_loadu_si128(in + 3));
  }
  for (; at + 16 <= bytes; at += 16) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + at),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)));
  }
  std::memcpy(to + at, from + at, bytes - at);
#else
  std::memcpy(to, from, bytes);
#endif
}

// Makes the streamed rows visible before the window system is told of them.
void FinishCopies() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

template void WidenAndRepeat<2>(const std::uint16_t* from, int count, std::uint32_t* to);
template void WidenAndRepeat<3>(const std::uint16_t* from, int count, std::uint32_t* to);
template void WidenAndRepeat<4>(const std::uint16_t* from, int count, std::uint32_t* to);

}  // namespace platform::sdl

}  // namespace grindo
