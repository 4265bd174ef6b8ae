#include <SDL.h>

#include "platform/common/surface.h"
#include "platform/display_device.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_window.h"

namespace grindo {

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

DisplayDevice* CreateDisplayDevice() {
  return new DisplayDevice();
}

bool SetExclusiveFullScreen(DisplayDevice* device, WindowHandle window) {
  if (device == nullptr) {
    return false;
  }
  device->window = SdlWindowOf(window);
  return device->window != nullptr;
}

bool SetDisplayMode(DisplayDevice* device, Size size) {
  if (device == nullptr || size.width <= 0 || size.height <= 0) {
    return false;
  }
  device->width = size.width;
  device->height = size.height;
  return true;
}

Surface* CreateFlipChain(DisplayDevice* device) {
  if (device == nullptr) {
    return nullptr;
  }
  return common::MakeFlipChain(device, device->width, device->height).release();
}

Surface* GetAttachedBackBuffer(Surface* primary) {
  return common::AttachedBackBuffer(primary);
}

Surface* CreateOffscreenSurface(DisplayDevice* device, Size size) {
  if (device == nullptr) {
    return nullptr;
  }
  return common::MakeSurface(device, size.width, size.height).release();
}

Bitmap* LoadBitmapFile(const char* file) {
  return common::LoadBitmap(file);
}

Size GetBitmapSize(const Bitmap* bitmap) {
  return common::BitmapSize(bitmap);
}

bool CopyBitmapToSurface(const Bitmap* bitmap, Surface* surface) {
  return common::CopyBitmap(bitmap, surface);
}

void DeleteBitmap(Bitmap* bitmap) {
  delete bitmap;
}

bool SetSourceColorKey(Surface* surface, ColorKey key) {
  return common::SetColorKey(surface, key);
}

bool FastCopy(Surface* dest, int x, int y, const Surface* source, const Rect* sourceRect) {
  return common::Copy(dest, x, y, source, sourceRect);
}

bool FlipSurfaces(Surface* primary) {
  if (primary == nullptr || !common::SwapFlipChain(*primary)) {
    return false;
  }
  DisplayDevice* device = primary->device;
  if (device == nullptr || device->window == nullptr) {
    return false;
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

}  // namespace grindo
