// The display operations that touch only surfaces and bitmaps in memory, the
// same on both backends; each first asks the backend whether it must fail.
#include "platform/common/display_backend.h"
#include "platform/common/surface.h"
#include "platform/display.h"
#include "platform/sdl/sdl_bmp.h"

namespace platform {

using display_backend::DisplayOperationRefused;

// The backend is asked before the arguments are checked, so a call with a null argument still
// reaches it. On failure *backBuffer keeps its old value. On success the pointer is only borrowed:
// the primary owns the back buffer and frees it with itself.
int GetAttachedBackBuffer(Surface* primary, Surface** backBuffer) {
  if (DisplayOperationRefused("GetAttachedBackBuffer") || primary == nullptr ||
      backBuffer == nullptr || primary->backBuffer == nullptr) {
    return 1;
  }
  *backBuffer = primary->backBuffer.get();
  return 0;
}

Bitmap* LoadBitmapFile(const char* file) {
  if (DisplayOperationRefused("LoadBitmapFile")) {
    return nullptr;
  }
  // Held by a unique_ptr so that a failed load frees the bitmap; release() then hands it to the
  // caller, who gives it back through DeleteBitmap.
  auto bitmap = std::make_unique<Bitmap>();
  if (sdl::LoadBmpFile(file, bitmap.get()) != 0) {
    return nullptr;
  }
  return bitmap.release();
}

int GetBitmapSize(const Bitmap* bitmap, int* width, int* height) {
  if (DisplayOperationRefused("GetBitmapSize") || bitmap == nullptr || width == nullptr ||
      height == nullptr) {
    return 1;
  }
  *width = bitmap->width;
  *height = bitmap->height;
  return 0;
}

int CopyBitmapToSurface(const Bitmap* bitmap, Surface* surface) {
  if (DisplayOperationRefused("CopyBitmapToSurface") || bitmap == nullptr || surface == nullptr) {
    return 1;
  }
  common::CopyBitmapPixels(*bitmap, *surface);
  return 0;
}

void DeleteBitmap(Bitmap* bitmap) {
  delete bitmap;
}

int SetSourceColorKey(Surface* surface, std::uint16_t low, std::uint16_t high) {
  // Both ends of the key range are included, so low == high keys exactly one colour. A refused
  // range leaves the surface's earlier key in force.
  if (DisplayOperationRefused("SetSourceColorKey") || surface == nullptr || low > high) {
    return 1;
  }
  surface->sourceKeyed = true;
  surface->keyLow = low;
  surface->keyHigh = high;
  return 0;
}

int FastCopy(Surface* dest, int x, int y, const Surface* source, const Rect* sourceRect) {
  if (DisplayOperationRefused("FastCopy") || dest == nullptr || source == nullptr) {
    return 1;
  }
  return common::CopyRect(*dest, x, y, *source, sourceRect);
}

}  // namespace platform
