#pragma once

#include <cstdint>

#include "platform/window_handle.h"

namespace grindo {

// The display the screen output rests on: one display object, a flip chain
// of the visible surface and its one back buffer, off-screen sprite surfaces
// in the display's 16-bit RGB565 format, BMP images, and source colour-keyed
// rectangle copies.
//
// Results: an operation that can fail answers true on success; one that makes
// an object returns it, or null on failure. Null arguments are refused.
namespace platform {

struct DisplayDevice;
struct Surface;
struct Bitmap;

// A size in pixels.
struct Size {
  int width = 0;
  int height = 0;
};

// A rectangle of pixels; right and bottom are exclusive.
struct Rect {
  int left;
  int top;
  int right;
  int bottom;
};

// The pixels with a value from low to high are left out of every copy from a
// surface.
struct ColorKey {
  std::uint16_t low = 0;
  std::uint16_t high = 0;
};

// The display object of the primary display.
[[nodiscard]] DisplayDevice* CreateDisplayDevice();

// Takes exclusive ownership of the screen for the window.
[[nodiscard]] bool SetExclusiveFullScreen(DisplayDevice* device, WindowHandle window);

// Puts the display into a mode of this size; RGB565 is the only depth.
[[nodiscard]] bool SetDisplayMode(DisplayDevice* device, Size size);

// The visible surface of the current mode with its one back buffer, which
// goes with it.
[[nodiscard]] Surface* CreateFlipChain(DisplayDevice* device);

// The back buffer of a flip chain's visible surface.
[[nodiscard]] Surface* GetAttachedBackBuffer(Surface* primary);

// An off-screen surface of the given size, every pixel 0.
[[nodiscard]] Surface* CreateOffscreenSurface(DisplayDevice* device, Size size);

// A BMP file read at its own size and converted to RGB565, or null.
[[nodiscard]] Bitmap* LoadBitmapFile(const char* file);

// The bitmap's size; 0 x 0 when it cannot be read.
Size GetBitmapSize(const Bitmap* bitmap);

// Copies the bitmap to (0, 0) of the surface, as much of it as fits.
bool CopyBitmapToSurface(const Bitmap* bitmap, Surface* surface);
void DeleteBitmap(Bitmap* bitmap);

// Keys the surface's pixels out of every copy from it.
bool SetSourceColorKey(Surface* surface, ColorKey key);

// Copies the source rectangle (the whole source when null) to (x, y) of dest,
// leaving out the source's key colours. Clips at the edges of both surfaces.
bool FastCopy(Surface* dest, int x, int y, const Surface* source, const Rect* sourceRect = nullptr);

// Shows the back buffer; afterwards the back buffer holds the picture that
// was visible before.
bool FlipSurfaces(Surface* primary);

// Frees a surface (a primary with its back buffer) or the display object,
// whose release gives the desktop its own mode back.
void ReleaseSurface(Surface* surface);
void ReleaseDisplayDevice(DisplayDevice* device);

}  // namespace platform

}  // namespace grindo
