#include "platform/sdl/sdl_present.h"

#include <algorithm>
#include <cstring>

#include "platform/common/startup_trace.h"

namespace platform::sdl {
namespace {

constexpr std::size_t kRgb565Values = 65536;

// RGB565 widened to 8 bits per channel, the high bits repeated into the low
// ones so that white stays white; opaque alpha for formats that carry one.
std::uint32_t Xrgb8888Of(std::uint32_t pixel) {
  const std::uint32_t red = (pixel >> 11) & 31;
  const std::uint32_t green = (pixel >> 5) & 63;
  const std::uint32_t blue = pixel & 31;
  return 0xFF000000u | (((red << 3) | (red >> 2)) << 16) | (((green << 2) | (green >> 4)) << 8) |
         ((blue << 3) | (blue >> 2));
}

bool IsXrgb8888(const SDL_PixelFormat& format) {
  return format.BytesPerPixel == 4 && format.Rmask == 0xFF0000 && format.Gmask == 0xFF00 &&
         format.Bmask == 0xFF;
}

using Pixels16 = std::uint16_t __attribute__((vector_size(16)));
using Pixels32 = std::uint32_t __attribute__((vector_size(32)));

// Eight pixels at a time; GCC and clang both keep this in SSE2 registers.
void WidenRowToXrgb8888(const std::uint16_t* from, int count, std::uint32_t* to) {
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    Pixels16 narrow;
    std::memcpy(&narrow, from + x, sizeof narrow);
    const Pixels32 pixel = __builtin_convertvector(narrow, Pixels32);
    const Pixels32 red = (pixel >> 11) & 31;
    const Pixels32 green = (pixel >> 5) & 63;
    const Pixels32 blue = pixel & 31;
    const Pixels32 wide = 0xFF000000u | (((red << 3) | (red >> 2)) << 16) |
                          (((green << 2) | (green >> 4)) << 8) | ((blue << 3) | (blue >> 2));
    std::memcpy(to + x, &wide, sizeof wide);
  }
  for (; x < count; ++x) {
    to[x] = Xrgb8888Of(from[x]);
  }
}

// Each pixel of the row written repeat times side by side.
void RepeatPixels(const std::uint32_t* from, int count, int repeat, std::uint32_t* to) {
  if (repeat == 2) {
    for (int x = 0; x < count; ++x) {
      to[2 * x] = from[x];
      to[2 * x + 1] = from[x];
    }
    return;
  }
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

struct SurfaceLock {
  explicit SurfaceLock(SDL_Surface* surface) : surface_(surface) {
    locked_ = !SDL_MUSTLOCK(surface_) || SDL_LockSurface(surface_) == 0;
  }
  ~SurfaceLock() {
    if (locked_ && SDL_MUSTLOCK(surface_)) {
      SDL_UnlockSurface(surface_);
    }
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  bool locked() const { return locked_; }

 private:
  SDL_Surface* surface_;
  bool locked_ = false;
};

}  // namespace

bool WindowPresenter::TargetChanged(const SDL_Surface* target, const Surface& frame) const {
  return target != target_ || target->w != targetWidth_ || target->h != targetHeight_ ||
         target->format->format != targetFormat_ || frame.width != frameWidth_ ||
         frame.height != frameHeight_;
}

void WindowPresenter::Adopt(SDL_Surface* target, const Surface& frame) {
  target_ = target;
  targetWidth_ = target->w;
  targetHeight_ = target->h;
  targetFormat_ = target->format->format;
  frameWidth_ = frame.width;
  frameHeight_ = frame.height;
  Layout layout;
  layout.scale = std::min(target->w / frame.width, target->h / frame.height);
  if (layout.scale >= 1) {
    layout.width = frame.width * layout.scale;
    layout.height = frame.height * layout.scale;
  } else if (std::int64_t{target->w} * frame.height <= std::int64_t{target->h} * frame.width) {
    layout.width = target->w;
    layout.height =
        std::max(1, static_cast<int>(std::int64_t{frame.height} * target->w / frame.width));
  } else {
    layout.height = target->h;
    layout.width =
        std::max(1, static_cast<int>(std::int64_t{frame.width} * target->h / frame.height));
  }
  layout.left = (target->w - layout.width) / 2;
  layout.top = (target->h - layout.height) / 2;
  layout_ = layout;
  colourOf_.clear();
  if (!IsXrgb8888(*target->format) && !IsRgb565(*target->format)) {
    colourOf_.resize(kRgb565Values);
    for (std::uint32_t pixel = 0; pixel < kRgb565Values; ++pixel) {
      const std::uint32_t wide = Xrgb8888Of(pixel);
      colourOf_[pixel] =
          SDL_MapRGB(target->format, (wide >> 16) & 0xFF, (wide >> 8) & 0xFF, wide & 0xFF);
    }
  }
  // The borders are black once; after that only the picture is drawn.
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  wholeSurfaceDirty_ = true;
}

void WindowPresenter::ConvertRow(const std::uint16_t* from, int count, int repeat,
                                 std::uint8_t* to) const {
  const SDL_PixelFormat& format = *target_->format;
  if (IsXrgb8888(format)) {
    auto* out = reinterpret_cast<std::uint32_t*>(to);
    if (repeat == 1) {
      WidenRowToXrgb8888(from, count, out);
      return;
    }
    wideRow_.resize(static_cast<std::size_t>(count));
    WidenRowToXrgb8888(from, count, wideRow_.data());
    RepeatPixels(wideRow_.data(), count, repeat, out);
  } else if (IsRgb565(format)) {
    auto* out = reinterpret_cast<std::uint16_t*>(to);
    for (int x = 0; x < count; ++x) {
      std::fill_n(out + static_cast<std::ptrdiff_t>(x) * repeat, repeat, from[x]);
    }
  } else {
    const int bytes = format.BytesPerPixel;
    for (int x = 0; x < count; ++x) {
      for (int k = 0; k < repeat; ++k) {
        StoreBytes(to + (static_cast<std::ptrdiff_t>(x) * repeat + k) * bytes, colourOf_[from[x]],
                   bytes);
      }
    }
  }
}

void WindowPresenter::DrawScaled(SDL_Surface* target, const Surface& frame) const {
  const int bytes = target->format->BytesPerPixel;
  const std::size_t rowBytes = static_cast<std::size_t>(layout_.width) * bytes;
  auto* base = static_cast<std::uint8_t*>(target->pixels) +
               static_cast<std::ptrdiff_t>(layout_.top) * target->pitch +
               static_cast<std::ptrdiff_t>(layout_.left) * bytes;
  for (int y = 0; y < frame.height; ++y) {
    std::uint8_t* first = base + static_cast<std::ptrdiff_t>(y) * layout_.scale * target->pitch;
    ConvertRow(&frame.pixels[static_cast<std::size_t>(y) * frame.width], frame.width, layout_.scale,
               first);
    for (int k = 1; k < layout_.scale; ++k) {
      std::memcpy(first + static_cast<std::ptrdiff_t>(k) * target->pitch, first, rowBytes);
    }
  }
}

void WindowPresenter::DrawReduced(SDL_Surface* target, const Surface& frame) const {
  const int bytes = target->format->BytesPerPixel;
  std::vector<std::uint16_t>& row = reducedRow_;
  row.resize(static_cast<std::size_t>(layout_.width));  // allocates only when the layout grows
  for (int y = 0; y < layout_.height; ++y) {
    // Each target pixel takes the frame pixel under its centre.
    const int fromY =
        static_cast<int>((2 * std::int64_t{y} + 1) * frame.height / (2 * layout_.height));
    for (int x = 0; x < layout_.width; ++x) {
      const int fromX =
          static_cast<int>((2 * std::int64_t{x} + 1) * frame.width / (2 * layout_.width));
      row[static_cast<std::size_t>(x)] = frame.At(fromX, fromY);
    }
    auto* to = static_cast<std::uint8_t*>(target->pixels) +
               static_cast<std::ptrdiff_t>(layout_.top + y) * target->pitch +
               static_cast<std::ptrdiff_t>(layout_.left) * bytes;
    ConvertRow(row.data(), layout_.width, 1, to);
  }
}

int WindowPresenter::Present(SDL_Window* window, const Surface& frame) {
  if (window == nullptr || frame.width <= 0 || frame.height <= 0) {
    return 1;
  }
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr || target->format->BytesPerPixel < 2) {
    return 1;
  }
  if (TargetChanged(target, frame)) {
    Adopt(target, frame);
  }
  {
    SurfaceLock lock(target);
    if (!lock.locked()) {
      return 1;
    }
    if (layout_.scale >= 1) {
      DrawScaled(target, frame);
    } else {
      DrawReduced(target, frame);
    }
  }
  if (wholeSurfaceDirty_) {
    wholeSurfaceDirty_ = false;
    const int result = SDL_UpdateWindowSurface(window) == 0 ? 0 : 1;
    static bool traced = false;
    platform::startup_trace::MarkOnce(traced, "first-frame");
    return result;
  }
  const SDL_Rect picture{layout_.left, layout_.top, layout_.width, layout_.height};
  return SDL_UpdateWindowSurfaceRects(window, &picture, 1) == 0 ? 0 : 1;
}

}  // namespace platform::sdl
