/*
 * Plays the display in memory and keeps count of what is alive and how often it flipped.
 * Operations that can fail ask RecordCall first, so a call is logged, and can be made to fail,
 * even when its arguments would be refused anyway; the release functions and DeleteBitmap do not
 * ask. The device's mode sets the size of a flip chain, so SetDisplayMode comes before
 * CreateFlipChain. Pixel work is left to the shared surface code.
 */
#include "platform/headless/headless_display.h"

#include "platform/bmp/bmp_decoder.h"
#include "platform/headless/faults.h"

namespace grindo {

namespace platform {

// The headless display remembers only the mode it was put into.
struct DisplayDevice {
  // The size a flip chain gets when no mode was set.
  int width = 640;
  int height = 480;
  bool exclusive = false;
};

namespace {

struct DisplayCounters {
  int presents = 0;
  int devices = 0;
  int surfaces = 0;
  // Not owned; ReleaseSurface clears it before the surface goes.
  const Surface* newestPrimary = nullptr;
};

// One set for the whole process, shared by all devices.
DisplayCounters& Counters() {
  static DisplayCounters counters;
  return counters;
}

}  // namespace

using headless::RecordCall;

DisplayDevice* CreateDisplayDevice() {
  if (RecordCall("CreateDisplayDevice")) {
    return nullptr;
  }
  ++Counters().devices;
  return new DisplayDevice();
}

bool SetExclusiveFullScreen(DisplayDevice* device, WindowHandle /*window*/) {
  if (RecordCall("SetExclusiveFullScreen") || device == nullptr) {
    return false;
  }
  device->exclusive = true;
  return true;
}

bool SetDisplayMode(DisplayDevice* device, Size size) {
  // A refused size leaves the earlier mode as it was.
  if (RecordCall("SetDisplayMode") || device == nullptr || size.width <= 0 || size.height <= 0) {
    return false;
  }
  device->width = size.width;
  device->height = size.height;
  return true;
}

Surface* CreateFlipChain(DisplayDevice* device) {
  if (RecordCall("CreateFlipChain") || device == nullptr) {
    return nullptr;
  }
  // The caller owns the primary from here on and gives it back through ReleaseSurface.
  Surface* primary = common::MakeFlipChain(device, device->width, device->height).release();
  if (primary != nullptr) {
    ++Counters().surfaces;
    Counters().newestPrimary = primary;
  }
  return primary;
}

Surface* GetAttachedBackBuffer(Surface* primary) {
  // The back buffer stays its primary's property and is not counted as a surface.
  return RecordCall("GetAttachedBackBuffer") ? nullptr : common::AttachedBackBuffer(primary);
}

Surface* CreateOffscreenSurface(DisplayDevice* device, Size size) {
  if (RecordCall("CreateOffscreenSurface") || device == nullptr) {
    return nullptr;
  }
  Surface* made = common::MakeSurface(device, size.width, size.height).release();
  if (made != nullptr) {
    ++Counters().surfaces;
  }
  return made;
}

Bitmap* LoadBitmapFile(const char* file) {
  return RecordCall("LoadBitmapFile") ? nullptr : common::LoadBitmap(file, bmp::DecodeBmp);
}

Size GetBitmapSize(const Bitmap* bitmap) {
  // An injected failure shows as an empty size, as there is no separate error result.
  return RecordCall("GetBitmapSize") ? Size{} : common::BitmapSize(bitmap);
}

bool CopyBitmapToSurface(const Bitmap* bitmap, Surface* surface) {
  return !RecordCall("CopyBitmapToSurface") && common::CopyBitmap(bitmap, surface);
}

void DeleteBitmap(Bitmap* bitmap) {
  delete bitmap;
}

bool SetSourceColorKey(Surface* surface, ColorKey key) {
  return !RecordCall("SetSourceColorKey") && common::SetColorKey(surface, key);
}

bool FastCopy(Surface* dest, int x, int y, const Surface* source, const Rect* sourceRect) {
  return !RecordCall("FastCopy") && common::Copy(dest, x, y, source, sourceRect);
}

bool FlipSurfaces(Surface* primary) {
  // The null test must stand before the swap, which dereferences the primary. Only a swap that
  // succeeds counts as a present.
  if (RecordCall("FlipSurfaces") || primary == nullptr || !common::SwapFlipChain(*primary)) {
    return false;
  }
  ++Counters().presents;
  return true;
}

void ReleaseSurface(Surface* surface) {
  if (surface == nullptr || surface->isBackBuffer) {
    return;  // a back buffer goes only with its primary
  }
  // Without this PresentedFrame would hand out a deleted surface. Releasing an older primary
  // leaves the newest in place.
  if (Counters().newestPrimary == surface) {
    Counters().newestPrimary = nullptr;
  }
  --Counters().surfaces;
  delete surface;
}

// Surfaces made from the device are not released with it; they stay counted until ReleaseSurface.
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
  // Flips do not change this pointer, and before the first flip it already gives the new chain's
  // primary.
  return Counters().newestPrimary;
}

int LiveDisplayDevices() {
  return Counters().devices;
}

int LiveSurfaces() {
  return Counters().surfaces;
}

void ResetDisplayCounters() {
  // Zeroing the live counts too would drive them negative: with 2 surfaces alive, releasing both
  // would end at -2.
  Counters().presents = 0;
}

}  // namespace headless
}  // namespace platform

}  // namespace grindo
