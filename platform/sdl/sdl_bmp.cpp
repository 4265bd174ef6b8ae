/*
 * Turns a BMP held in memory into tightly packed RGB565 pixels. The checked bytes go through SDL's
 * reader into one surface, through its conversion into a second, and from there row by row into
 * the caller's bitmap. Both surfaces are freed on whichever path returns, and the bitmap stays
 * untouched when false is returned.
 */
#include "platform/sdl/sdl_bmp.h"

#include <SDL.h>

#include <cstring>
#include <memory>

#include "platform/bmp/bmp_header.h"

namespace grindo {

namespace platform::sdl {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, Bitmap* out) {
  if (out == nullptr || !bmp::CheckBmpHeader(data, size)) {
    return false;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (stream == nullptr) {
    return false;
  }
  // The 1 makes SDL close the stream, on failure too, so it must not be closed here again.
  SurfacePtr loaded(SDL_LoadBMP_RW(stream, 1));
  if (loaded == nullptr) {
    return false;
  }
  SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB565, 0));
  if (converted == nullptr || SDL_LockSurface(converted.get()) != 0) {
    return false;
  }
  const int width = converted->w;
  const int height = converted->h;
  out->width = width;
  out->height = height;
  out->pixels.resize(static_cast<std::size_t>(width) * height);
  const auto* rows = static_cast<const std::uint8_t*>(converted->pixels);
  for (int y = 0; y < height; ++y) {
    // Rows are copied singly because SDL pads them: at width 3 a row holds 6 bytes of pixels but
    // the pitch is 8.
    std::memcpy(&out->pixels[static_cast<std::size_t>(y) * width], rows + y * converted->pitch,
                static_cast<std::size_t>(width) * sizeof(std::uint16_t));
  }
  SDL_UnlockSurface(converted.get());
  return true;
}

}  // namespace platform::sdl

}  // namespace grindo
