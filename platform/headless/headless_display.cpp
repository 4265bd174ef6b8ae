#include "platform/headless/headless_display.h"

#include "platform/headless/faults.h"
#include "platform/sdl/sdl_bmp.h"

namespace platform {

// The headless display remembers only the mode it was put into.
struct DisplayDevice {
  int width = 640;
  int height = 480;
  bool exclusive = false;
};

namespace {

struct DisplayCounters {
  int presents = 0;
  int devices = 0;
  int surfaces = 0;
  const Surface* newestPrimary = nullptr;
};

DisplayCounters& Counters() {
  static DisplayCounters counters;
  return counters;
}

}  // namespace

int CreateDisplayDevice(DisplayDevice** device) {
  if (headless::RecordCall("CreateDisplayDevice") || device == nullptr) {
    return 1;
  }
  *device = new DisplayDevice();
  ++Counters().devices;
  return 0;
}

int SetExclusiveFullScreen(DisplayDevice* device, WindowHandle /*window*/) {
  if (headless::RecordCall("SetExclusiveFullScreen") || device == nullptr) {
    return 1;
  }
  device->exclusive = true;
  return 0;
}

int SetDisplayMode(DisplayDevice* device, int width, int height, int bitsPerPixel) {
  if (headless::RecordCall("SetDisplayMode") || device == nullptr || bitsPerPixel != 16 ||
      width <= 0 || height <= 0) {
    return 1;
  }
  device->width = width;
  device->height = height;
  return 0;
}

int CreateFlipChain(DisplayDevice* device, int backBufferCount, Surface** primary) {
  if (headless::RecordCall("CreateFlipChain") || device == nullptr || primary == nullptr ||
      backBufferCount != 1) {
    return 1;
  }
  std::unique_ptr<Surface> chain = common::MakeFlipChain(device, device->width, device->height);
  if (chain == nullptr) {
    return 1;
  }
  *primary = chain.release();
  ++Counters().surfaces;
  Counters().newestPrimary = *primary;
  return 0;
}

int GetAttachedBackBuffer(Surface* primary, Surface** backBuffer) {
  if (headless::RecordCall("GetAttachedBackBuffer") || primary == nullptr ||
      backBuffer == nullptr || primary->backBuffer == nullptr) {
    return 1;
  }
  *backBuffer = primary->backBuffer.get();
  return 0;
}

int CreateOffscreenSurface(DisplayDevice* device, int width, int height, Surface** surface) {
  if (headless::RecordCall("CreateOffscreenSurface") || device == nullptr || surface == nullptr) {
    return 1;
  }
  std::unique_ptr<Surface> made = common::MakeSurface(device, width, height);
  if (made == nullptr) {
    return 1;
  }
  *surface = made.release();
  ++Counters().surfaces;
  return 0;
}

Bitmap* LoadBitmapFile(const char* file) {
  if (headless::RecordCall("LoadBitmapFile")) {
    return nullptr;
  }
  auto bitmap = std::make_unique<Bitmap>();
  if (sdl::LoadBmpFile(file, bitmap.get()) != 0) {
    return nullptr;
  }
  return bitmap.release();
}

int GetBitmapSize(const Bitmap* bitmap, int* width, int* height) {
  if (headless::RecordCall("GetBitmapSize") || bitmap == nullptr || width == nullptr ||
      height == nullptr) {
    return 1;
  }
  *width = bitmap->width;
  *height = bitmap->height;
  return 0;
}

int CopyBitmapToSurface(const Bitmap* bitmap, Surface* surface) {
  if (headless::RecordCall("CopyBitmapToSurface") || bitmap == nullptr || surface == nullptr) {
    return 1;
  }
  common::CopyBitmapPixels(*bitmap, *surface);
  return 0;
}

void DeleteBitmap(Bitmap* bitmap) {
  delete bitmap;
}

int SetSourceColorKey(Surface* surface, std::uint16_t low, std::uint16_t high) {
  if (headless::RecordCall("SetSourceColorKey") || surface == nullptr || low > high) {
    return 1;
  }
  surface->sourceKeyed = true;
  surface->keyLow = low;
  surface->keyHigh = high;
  return 0;
}

int FastCopy(Surface* dest, int x, int y, const Surface* source, const Rect* sourceRect) {
  if (headless::RecordCall("FastCopy") || dest == nullptr || source == nullptr) {
    return 1;
  }
  return common::CopyRect(*dest, x, y, *source, sourceRect);
}

int FlipSurfaces(Surface* primary) {
  if (headless::RecordCall("FlipSurfaces") || primary == nullptr) {
    return 1;
  }
  const int result = common::SwapFlipChain(*primary);
  if (result == 0) {
    ++Counters().presents;
  }
  return result;
}

void ReleaseSurface(Surface* surface) {
  if (surface == nullptr || surface->isBackBuffer) {
    return;  // a back buffer goes only with its primary
  }
  if (Counters().newestPrimary == surface) {
    Counters().newestPrimary = nullptr;
  }
  --Counters().surfaces;
  delete surface;
}

void ReleaseDisplayDevice(DisplayDevice* device) {
  if (device == nullptr) {
    return;
  }
  --Counters().devices;
  delete device;
}

namespace headless {

int PresentCount() {
  return Counters().presents;
}

const Surface* PresentedFrame() {
  return Counters().newestPrimary;
}

int LiveDisplayDevices() {
  return Counters().devices;
}

int LiveSurfaces() {
  return Counters().surfaces;
}

void ResetDisplayCounters() {
  Counters().presents = 0;
}

}  // namespace headless
}  // namespace platform
