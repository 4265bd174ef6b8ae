#pragma once

#include <cstdint>

#include "platform/window_handle.h"

// The display services the screen output rests on: one display object, a
// flip chain of the visible surface and one back buffer, off-screen sprite
// surfaces in the display's 16-bit RGB565 format, BMP images, and source
// colour-keyed rectangle copies. Every operation that can fail returns 0 for
// success and non-zero for failure (or null); each backend says which of its
// failures are real and which are injected.
namespace platform {

struct DisplayDevice;
struct Surface;
struct Bitmap;

// A rectangle of pixels; right and bottom are exclusive.
struct Rect {
  int left;
  int top;
  int right;
  int bottom;
};

// The display object of the primary display.
int CreateDisplayDevice(DisplayDevice** device);

// Takes exclusive ownership of the screen for the window.
int SetExclusiveFullScreen(DisplayDevice* device, WindowHandle window);

// Puts the display into the given mode; only 16 bits per pixel exist here.
int SetDisplayMode(DisplayDevice* device, int width, int height, int bitsPerPixel);

// The visible surface of the current mode with backBufferCount attached back
// buffers (only 1 is offered). The back buffer goes with the primary.
int CreateFlipChain(DisplayDevice* device, int backBufferCount, Surface** primary);

// The back buffer attached to a primary surface.
int GetAttachedBackBuffer(Surface* primary, Surface** backBuffer);

// An off-screen surface of the given size, every pixel 0.
int CreateOffscreenSurface(DisplayDevice* device, int width, int height, Surface** surface);

// A BMP file read at its own size and converted to RGB565, or null.
Bitmap* LoadBitmapFile(const char* file);
int GetBitmapSize(const Bitmap* bitmap, int* width, int* height);

// Copies the bitmap to (0, 0) of the surface, as much of it as fits.
int CopyBitmapToSurface(const Bitmap* bitmap, Surface* surface);
void DeleteBitmap(Bitmap* bitmap);

// Pixels with a value from low to high are left out of every copy from the surface.
int SetSourceColorKey(Surface* surface, std::uint16_t low, std::uint16_t high);

// Copies the source rectangle (the whole source when null) to (x, y) of dest,
// leaving out the source's key colours. Clips at the edges of both surfaces.
int FastCopy(Surface* dest, int x, int y, const Surface* source, const Rect* sourceRect);

// Shows the back buffer; afterwards the back buffer holds the picture that
// was visible before.
int FlipSurfaces(Surface* primary);

// Frees a surface (a primary with its back buffer) or the display object,
// whose release gives the desktop its own mode back.
void ReleaseSurface(Surface* surface);
void ReleaseDisplayDevice(DisplayDevice* device);

}  // namespace platform
