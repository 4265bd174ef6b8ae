#include "platform/headless/headless_display.h"

#include "platform/common/display_backend.h"
#include "platform/headless/faults.h"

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

namespace display_backend {

bool DisplayOperationRefused(const char* operation) {
  return headless::RecordCall(operation);
}

}  // namespace display_backend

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
