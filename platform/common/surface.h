#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display_device.h"

namespace grindo {

// The in-memory RGB565 surfaces every backend (sdl, web, headless)
// draws on, and the
// operations on them that do not depend on where the picture is shown.
namespace platform {

// Row after row, one 16-bit RGB565 value per pixel, no padding.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;
  bool sourceKeyed = false;
  std::uint16_t keyLow = 0;
  std::uint16_t keyHigh = 0;
  DisplayDevice* device = nullptr;      // the display that made it
  std::unique_ptr<Surface> backBuffer;  // set on a primary surface only
  bool isBackBuffer = false;

  std::uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A decoded image: row after row, top row first, RGB565.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;
};

// Decodes a BMP held in memory into out; true on success. Each backend hands
// its own to the loading (platform/bmp/bmp_file.h).
using BitmapDecoder = bool (*)(const std::uint8_t* data, std::size_t size, Bitmap* out);

namespace common {

// The largest surface side and area made; BMP files beyond them are refused.
inline constexpr int kMaxSurfaceSide = 16384;
inline constexpr std::int64_t kMaxSurfacePixels = std::int64_t{1} << 25;

// A surface of width x height black pixels, or null for a size out of range.
std::unique_ptr<Surface> MakeSurface(DisplayDevice* device, int width, int height);

// A primary surface of the size with one attached back buffer.
std::unique_ptr<Surface> MakeFlipChain(DisplayDevice* device, int width, int height);

// Copies the bitmap into (0, 0) of the surface, clipped to both.
void CopyBitmapPixels(const Bitmap& bitmap, Surface& surface);

// The keyed rectangle copy of FastCopy; clips at the edges of both surfaces.
// False when the source rectangle is inverted.
bool CopyRect(Surface& dest, int x, int y, const Surface& source, const Rect* sourceRect);

// Swaps the pictures of a primary surface and its back buffer; false when it
// has none.
bool SwapFlipChain(Surface& primary);

// The display operations of display_device.h that touch only memory, the same
// on every backend (sdl, web, headless); each backend's operation of the same
// name does its own part (its fault injection, its window) and then calls
// these. A bitmap is decoded by the decoder its backend hands in.
Surface* AttachedBackBuffer(Surface* primary);
Bitmap* LoadBitmap(const char* file, BitmapDecoder decode);
Size BitmapSize(const Bitmap* bitmap);
bool CopyBitmap(const Bitmap* bitmap, Surface* surface);
bool SetColorKey(Surface* surface, ColorKey key);
bool Copy(Surface* dest, int x, int y, const Surface* source, const Rect* sourceRect);

}  // namespace common
}  // namespace platform

}  // namespace grindo
