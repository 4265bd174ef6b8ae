#include "platform/common/surface.h"
#include "platform/display_device.h"
#include "platform/web/web_page.h"
#include "platform/web/web_present.h"

namespace grindo {

// The display of the page: the surfaces in memory, the visible one shown on
// the canvas at each flip. The page has one mode, the picture's own.
namespace platform {

struct DisplayDevice {
  int width = web::kPictureWidth;
  int height = web::kPictureHeight;
};

DisplayDevice* CreateDisplayDevice() {
  return new DisplayDevice();
}

bool SetExclusiveFullScreen(DisplayDevice* device, WindowHandle /*window*/) {
  return device != nullptr;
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
  web::PresentSurface(*primary);
  return true;
}

void ReleaseSurface(Surface* surface) {
  if (surface == nullptr || surface->isBackBuffer) {
    return;  // a back buffer goes only with its primary
  }
  delete surface;
}

void ReleaseDisplayDevice(DisplayDevice* device) {
  delete device;
}

}  // namespace platform

}  // namespace grindo
