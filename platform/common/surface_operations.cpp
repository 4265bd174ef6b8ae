// The display operations that touch only surfaces and bitmaps in memory, the
// same on every backend (sdl, web and the headless twin).
#include "platform/bmp/bmp_file.h"
#include "platform/common/surface.h"

namespace grindo {

namespace platform::common {

Surface* AttachedBackBuffer(Surface* primary) {
  return primary != nullptr ? primary->backBuffer.get() : nullptr;
}

Bitmap* LoadBitmap(const char* file, BitmapDecoder decode) {
  auto bitmap = std::make_unique<Bitmap>();
  if (!bmp::LoadBmpFile(file, decode, bitmap.get())) {
    return nullptr;
  }
  return bitmap.release();
}

Size BitmapSize(const Bitmap* bitmap) {
  return bitmap != nullptr ? Size{bitmap->width, bitmap->height} : Size{};
}

bool CopyBitmap(const Bitmap* bitmap, Surface* surface) {
  if (bitmap == nullptr || surface == nullptr) {
    return false;
  }
  CopyBitmapPixels(*bitmap, *surface);
  return true;
}

bool SetColorKey(Surface* surface, ColorKey key) {
  if (surface == nullptr || key.low > key.high) {
    return false;
  }
  surface->sourceKeyed = true;
  surface->keyLow = key.low;
  surface->keyHigh = key.high;
  return true;
}

bool Copy(Surface* dest, int x, int y, const Surface* source, const Rect* sourceRect) {
  if (dest == nullptr || source == nullptr) {
    return false;
  }
  return CopyRect(*dest, x, y, *source, sourceRect);
}

}  // namespace platform::common

}  // namespace grindo
