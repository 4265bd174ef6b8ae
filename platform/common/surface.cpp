#include "platform/common/surface.h"

#include <algorithm>
#include <cstring>

namespace platform::common {
namespace {

// Eight pixels at once; GCC and clang both turn this into plain SSE2.
using Lanes = std::uint16_t __attribute__((vector_size(16)));
constexpr int kLaneCount = 8;

// Copies n pixels, leaving out those equal to key, without a branch per pixel.
void CopyRowSingleKey(std::uint16_t* dest, const std::uint16_t* source, int n, std::uint16_t key) {
  const Lanes keys = Lanes{} + key;
  int i = 0;
  for (; i + kLaneCount <= n; i += kLaneCount) {
    Lanes from;
    Lanes to;
    std::memcpy(&from, source + i, sizeof from);
    std::memcpy(&to, dest + i, sizeof to);
    const Lanes transparent = (Lanes)(from == keys);
    to = (to & transparent) | (from & ~transparent);
    std::memcpy(dest + i, &to, sizeof to);
  }
  for (; i < n; ++i) {
    if (source[i] != key) {
      dest[i] = source[i];
    }
  }
}

void CopyRowKeyRange(std::uint16_t* dest, const std::uint16_t* source, int n, std::uint16_t low,
                     std::uint16_t high) {
  for (int i = 0; i < n; ++i) {
    if (source[i] < low || source[i] > high) {
      dest[i] = source[i];
    }
  }
}

void CopyRow(std::uint16_t* dest, const std::uint16_t* source, int n, const Surface& from) {
  if (!from.sourceKeyed) {
    std::memmove(dest, source, static_cast<std::size_t>(n) * sizeof *dest);
  } else if (from.keyLow == from.keyHigh) {
    CopyRowSingleKey(dest, source, n, from.keyLow);
  } else {
    CopyRowKeyRange(dest, source, n, from.keyLow, from.keyHigh);
  }
}

bool SizeInRange(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide &&
         std::int64_t{width} * height <= kMaxSurfacePixels;
}

}  // namespace

std::unique_ptr<Surface> MakeSurface(DisplayDevice* device, int width, int height) {
  if (!SizeInRange(width, height)) {
    return nullptr;
  }
  auto surface = std::make_unique<Surface>();
  surface->width = width;
  surface->height = height;
  surface->pixels.assign(static_cast<std::size_t>(width) * height, 0);
  surface->device = device;
  return surface;
}

std::unique_ptr<Surface> MakeFlipChain(DisplayDevice* device, int width, int height) {
  std::unique_ptr<Surface> primary = MakeSurface(device, width, height);
  if (primary == nullptr) {
    return nullptr;
  }
  primary->backBuffer = MakeSurface(device, width, height);
  primary->backBuffer->isBackBuffer = true;
  return primary;
}

void CopyBitmapPixels(const Bitmap& bitmap, Surface& surface) {
  const int width = std::min(bitmap.width, surface.width);
  const int height = std::min(bitmap.height, surface.height);
  for (int y = 0; y < height; ++y) {
    std::memcpy(&surface.pixels[static_cast<std::size_t>(y) * surface.width],
                &bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width],
                static_cast<std::size_t>(width) * sizeof(std::uint16_t));
  }
}

int CopyRect(Surface& dest, int x, int y, const Surface& source, const Rect* sourceRect) {
  const Rect whole{0, 0, source.width, source.height};
  const Rect& r = sourceRect != nullptr ? *sourceRect : whole;
  if (r.right < r.left || r.bottom < r.top) {
    return 1;
  }
  // 64-bit so that no coordinate, however far off, overflows while clipping.
  std::int64_t left = std::max(r.left, 0);
  std::int64_t top = std::max(r.top, 0);
  std::int64_t right = std::min(r.right, source.width);
  std::int64_t bottom = std::min(r.bottom, source.height);
  std::int64_t toX = std::int64_t{x} + (left - r.left);
  std::int64_t toY = std::int64_t{y} + (top - r.top);
  if (toX < 0) {
    left -= toX;
    toX = 0;
  }
  if (toY < 0) {
    top -= toY;
    toY = 0;
  }
  right = std::min(right, left + (dest.width - toX));
  bottom = std::min(bottom, top + (dest.height - toY));
  if (right <= left || bottom <= top) {
    return 0;
  }
  const int n = static_cast<int>(right - left);
  for (std::int64_t row = top; row < bottom; ++row) {
    std::uint16_t* to =
        &dest.pixels[static_cast<std::size_t>((toY + row - top) * dest.width + toX)];
    const std::uint16_t* from = &source.pixels[static_cast<std::size_t>(row * source.width + left)];
    CopyRow(to, from, n, source);
  }
  return 0;
}

int SwapFlipChain(Surface& primary) {
  if (primary.backBuffer == nullptr) {
    return 1;
  }
  // The vectors swap their storage, so this costs nothing per pixel.
  primary.pixels.swap(primary.backBuffer->pixels);
  return 0;
}

}  // namespace platform::common
