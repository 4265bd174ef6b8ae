#include <SDL.h>

#include "platform/common/surface.h"
#include "platform/display.h"
#include "platform/sdl/sdl_bmp.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_window.h"

// The display over SDL: the program's window already covers the desktop, so
// "exclusive full screen" means owning that window and the 640 x 480 x 16 mode
// is the logical picture, drawn into memory and shown scaled on each flip.
namespace platform {

struct DisplayDevice {
  SDL_Window* window = nullptr;
  int width = 640;
  int height = 480;
  sdl::WindowPresenter presenter;
};

int CreateDisplayDevice(DisplayDevice** device) {
  if (device == nullptr) {
    return 1;
  }
  *device = new DisplayDevice();
  return 0;
}

int SetExclusiveFullScreen(DisplayDevice* device, WindowHandle window) {
  if (device == nullptr) {
    return 1;
  }
  device->window = SdlWindowOf(window);
  return device->window != nullptr ? 0 : 1;
}

int SetDisplayMode(DisplayDevice* device, int width, int height, int bitsPerPixel) {
  if (device == nullptr || bitsPerPixel != 16 || width <= 0 || height <= 0) {
    return 1;
  }
  device->width = width;
  device->height = height;
  return 0;
}

int CreateFlipChain(DisplayDevice* device, int backBufferCount, Surface** primary) {
  if (device == nullptr || primary == nullptr || backBufferCount != 1) {
    return 1;
  }
  *primary = common::MakeFlipChain(device, device->width, device->height).release();
  return *primary != nullptr ? 0 : 1;
}

int GetAttachedBackBuffer(Surface* primary, Surface** backBuffer) {
  if (primary == nullptr || backBuffer == nullptr || primary->backBuffer == nullptr) {
    return 1;
  }
  *backBuffer = primary->backBuffer.get();
  return 0;
}

int CreateOffscreenSurface(DisplayDevice* device, int width, int height, Surface** surface) {
  if (device == nullptr || surface == nullptr) {
    return 1;
  }
  *surface = common::MakeSurface(device, width, height).release();
  return *surface != nullptr ? 0 : 1;
}

Bitmap* LoadBitmapFile(const char* file) {
  auto bitmap = std::make_unique<Bitmap>();
  if (sdl::LoadBmpFile(file, bitmap.get()) != 0) {
    return nullptr;
  }
  return bitmap.release();
}

int GetBitmapSize(const Bitmap* bitmap, int* width, int* height) {
  if (bitmap == nullptr || width == nullptr || height == nullptr) {
    return 1;
  }
  *width = bitmap->width;
  *height = bitmap->height;
  return 0;
}

int CopyBitmapToSurface(const Bitmap* bitmap, Surface* surface) {
  if (bitmap == nullptr || surface == nullptr) {
    return 1;
  }
  common::CopyBitmapPixels(*bitmap, *surface);
  return 0;
}

void DeleteBitmap(Bitmap* bitmap) {
  delete bitmap;
}

int SetSourceColorKey(Surface* surface, std::uint16_t low, std::uint16_t high) {
  if (surface == nullptr || low > high) {
    return 1;
  }
  surface->sourceKeyed = true;
  surface->keyLow = low;
  surface->keyHigh = high;
  return 0;
}

int FastCopy(Surface* dest, int x, int y, const Surface* source, const Rect* sourceRect) {
  if (dest == nullptr || source == nullptr) {
    return 1;
  }
  return common::CopyRect(*dest, x, y, *source, sourceRect);
}

int FlipSurfaces(Surface* primary) {
  if (primary == nullptr || common::SwapFlipChain(*primary) != 0) {
    return 1;
  }
  DisplayDevice* device = primary->device;
  if (device == nullptr || device->window == nullptr) {
    return 1;
  }
  return device->presenter.Present(device->window, *primary);
}

void ReleaseSurface(Surface* surface) {
  if (surface != nullptr && !surface->isBackBuffer) {
    delete surface;  // a back buffer goes only with its primary
  }
}

void ReleaseDisplayDevice(DisplayDevice* device) {
  delete device;
}

}  // namespace platform
