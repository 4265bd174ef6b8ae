/*
 * Makes surfaces of 16-bit pixels and copies rectangles between them, leaving out colour-keyed
 * pixels where the source asks for it. CopyRect clips to both surfaces and passes a RowSpan to
 * CopyRows, which picks a row loop by the source's key; those loops check no bounds and depend on
 * the clipping. Rows are stored without padding, so a surface's width is also its pitch. A flip
 * chain is a primary that owns a back buffer of equal size, and swapping exchanges their pixel
 * storage.
 */
#include "platform/common/surface.h"

#include <algorithm>
#include <cstring>

namespace grindo {

namespace platform::common {
namespace {

// Eight pixels at once; GCC and clang both turn this into plain SSE2.
using Lanes = std::uint16_t __attribute__((vector_size(16)));
constexpr int kLaneCount = 8;

// Eight pixels of from over to, leaving out those equal to the key, without a
// branch per pixel.
inline void CopyLanes(std::uint16_t* to, const std::uint16_t* from, Lanes keys) {
  Lanes source;
  Lanes dest;
  // Loaded and stored by memcpy because the pixel pointers need not be aligned to 16 bytes.
  std::memcpy(&source, from, sizeof source);
  std::memcpy(&dest, to, sizeof dest);
  // Each lane becomes 0xFFFF where the source equals the key and 0 elsewhere, so the mask picks
  // whole pixels from dest or source.
  const Lanes transparent = (Lanes)(source == keys);
  dest = (dest & transparent) | (source & ~transparent);
  std::memcpy(to, &dest, sizeof dest);
}

// The rows of a rectangle copy: pointers to the first pixel of the first row
// and the distance between rows, in pixels.
struct RowSpan {
  std::uint16_t* to;
  std::ptrdiff_t toPitch;
  const std::uint16_t* from;
  std::ptrdiff_t fromPitch;
  int width;
  int rows;
};

// Rows exactly 32 pixels wide, the size of every tile and figure, unrolled.
void CopyKeyedRows32(const RowSpan& span, std::uint16_t key) {
  // Adding a scalar to a zero vector puts the key in all eight lanes.
  const Lanes keys = Lanes{} + key;
  std::uint16_t* to = span.to;
  const std::uint16_t* from = span.from;
  for (int row = 0; row < span.rows; ++row, to += span.toPitch, from += span.fromPitch) {
    CopyLanes(to, from, keys);
    CopyLanes(to + 8, from + 8, keys);
    CopyLanes(to + 16, from + 16, keys);
    CopyLanes(to + 24, from + 24, keys);
  }
}

void CopyKeyedRows(const RowSpan& span, std::uint16_t key) {
  const Lanes keys = Lanes{} + key;
  std::uint16_t* to = span.to;
  const std::uint16_t* from = span.from;
  for (int row = 0; row < span.rows; ++row, to += span.toPitch, from += span.fromPitch) {
    int i = 0;
    // Whole groups only, so nothing past the row is touched: a width of 20 takes two groups, then
    // pixels 16 to 19 singly.
    for (; i + kLaneCount <= span.width; i += kLaneCount) {
      CopyLanes(to + i, from + i, keys);
    }
    for (; i < span.width; ++i) {
      if (from[i] != key) {
        to[i] = from[i];
      }
    }
  }
}

void CopyKeyRangeRows(const RowSpan& span, std::uint16_t low, std::uint16_t high) {
  std::uint16_t* to = span.to;
  const std::uint16_t* from = span.from;
  for (int row = 0; row < span.rows; ++row, to += span.toPitch, from += span.fromPitch) {
    for (int i = 0; i < span.width; ++i) {
      // Both ends of the range are transparent.
      if (from[i] < low || from[i] > high) {
        to[i] = from[i];
      }
    }
  }
}

void CopyPlainRows(const RowSpan& span) {
  std::uint16_t* to = span.to;
  const std::uint16_t* from = span.from;
  for (int row = 0; row < span.rows; ++row, to += span.toPitch, from += span.fromPitch) {
    // The source and destination may be the same surface, so the two ranges of a row can overlap;
    // memcpy would not allow that.
    std::memmove(to, from, static_cast<std::size_t>(span.width) * sizeof *to);
  }
}

void CopyRows(const RowSpan& span, const Surface& source) {
  if (!source.sourceKeyed) {
    CopyPlainRows(span);
  } else if (source.keyLow != source.keyHigh) {
    CopyKeyRangeRows(span, source.keyLow, source.keyHigh);
  } else if (span.width == 32) {
    CopyKeyedRows32(span, source.keyLow);
  } else {
    CopyKeyedRows(span, source.keyLow);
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
  // Cannot be null here, since the same size has just passed the range check.
  primary->backBuffer = MakeSurface(device, width, height);
  primary->backBuffer->isBackBuffer = true;
  return primary;
}

// Copies the top left part that both have, stepping each side by its own width; the rest of the
// surface keeps its pixels.
void CopyBitmapPixels(const Bitmap& bitmap, Surface& surface) {
  const int width = std::min(bitmap.width, surface.width);
  const int height = std::min(bitmap.height, surface.height);
  for (int y = 0; y < height; ++y) {
    std::memcpy(&surface.pixels[static_cast<std::size_t>(y) * surface.width],
                &bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width],
                static_cast<std::size_t>(width) * sizeof(std::uint16_t));
  }
}

// Returns false only for a rectangle with its edges reversed. An empty one, or one clipped away
// entirely, counts as success and copies nothing.
bool CopyRect(Surface& dest, int x, int y, const Surface& source, const Rect* sourceRect) {
  const Rect whole{0, 0, source.width, source.height};
  const Rect& r = sourceRect != nullptr ? *sourceRect : whole;
  if (r.right < r.left || r.bottom < r.top) {
    return false;
  }
  // 64-bit so that no coordinate, however far off, overflows while clipping.
  std::int64_t left = std::max(r.left, 0);
  std::int64_t top = std::max(r.top, 0);
  std::int64_t right = std::min(r.right, source.width);
  std::int64_t bottom = std::min(r.bottom, source.height);
  // What was cut from the rectangle's left moves the target too: r.left = -5 with x = 100 starts
  // at source column 0 and target column 105.
  std::int64_t toX = std::int64_t{x} + (left - r.left);
  std::int64_t toY = std::int64_t{y} + (top - r.top);
  // A 32-pixel-wide source at x = -10 starts at its column 10 and target column 0, leaving 22
  // pixels.
  if (toX < 0) {
    left -= toX;
    toX = 0;
  }
  if (toY < 0) {
    top -= toY;
    toY = 0;
  }
  // At x = 620 on a 640-wide target, only 20 columns remain.
  right = std::min(right, left + (dest.width - toX));
  bottom = std::min(bottom, top + (dest.height - toY));
  // Has to come before the span is built, as toX or toY may lie beyond the target and index
  // outside its pixels.
  if (right <= left || bottom <= top) {
    return true;
  }
  const RowSpan span{
      &dest.pixels[static_cast<std::size_t>(toY * dest.width + toX)],
      dest.width,
      &source.pixels[static_cast<std::size_t>(top * source.width + left)],
      source.width,
      static_cast<int>(right - left),
      static_cast<int>(bottom - top),
  };
  CopyRows(span, source);
  return true;
}

bool SwapFlipChain(Surface& primary) {
  if (primary.backBuffer == nullptr) {
    return false;
  }
  // The vectors swap their storage, so this costs nothing per pixel.
  primary.pixels.swap(primary.backBuffer->pixels);
  return true;
}

}  // namespace platform::common

}  // namespace grindo
