/*
 * Forwards the display operations to the shared surface code in common and keeps only the mode
 * itself. That mode sizes the flip chain, so SetDisplayMode has to come before CreateFlipChain for
 * a new size to count. Surfaces leave here as raw pointers, which the caller hands back through
 * ReleaseSurface.
 */
#include "platform/device/memory_display.h"

#include "platform/common/surface.h"

namespace grindo {

namespace platform {

bool SetDisplayMode(DisplayDevice* device, Size size) {
  // A refused size leaves the earlier mode in place: 640 x 0 changes nothing, 640 x 480 is stored.
  if (device == nullptr || size.width <= 0 || size.height <= 0) {
    return false;
  }
  device->mode = size;
  return true;
}

Surface* CreateFlipChain(DisplayDevice* device) {
  if (device == nullptr) {
    return nullptr;
  }
  const Size mode = device->mode;
  return common::MakeFlipChain(device, mode.width, mode.height).release();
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

void ReleaseDisplayDevice(DisplayDevice* device) {
  // The destructor is virtual, so the backend's derived part is destroyed too.
  delete device;
}

void ReleaseSurface(Surface* surface) {
  if (surface != nullptr && !surface->isBackBuffer) {
    delete surface;  // a back buffer goes only with its primary
  }
}

}  // namespace platform

}  // namespace grindo
