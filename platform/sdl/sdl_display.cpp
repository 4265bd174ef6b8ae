#include <SDL.h>

#include "platform/common/display_backend.h"
#include "platform/common/surface.h"
#include "platform/display.h"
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

namespace display_backend {

bool DisplayOperationRefused(const char* /*operation*/) {
  return false;
}

}  // namespace display_backend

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

int CreateOffscreenSurface(DisplayDevice* device, int width, int height, Surface** surface) {
  if (device == nullptr || surface == nullptr) {
    return 1;
  }
  *surface = common::MakeSurface(device, width, height).release();
  return *surface != nullptr ? 0 : 1;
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
