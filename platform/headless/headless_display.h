#pragma once

#include "platform/common/surface.h"

namespace grindo {

// Test controls of the headless display. It takes any window, null included,
// so tests need none. Its surfaces live in memory; the picture last presented
// is the primary surface of the newest flip chain.
// Every display operation can be made to fail through faults.h under its own
// name: "CreateDisplayDevice", "SetExclusiveFullScreen", "SetDisplayMode",
// "CreateFlipChain", "GetAttachedBackBuffer", "CreateOffscreenSurface",
// "LoadBitmapFile", "GetBitmapSize", "CopyBitmapToSurface",
// "SetSourceColorKey", "FastCopy", "FlipSurfaces".
namespace platform::headless {

// Flips since the start or since ResetDisplayCounters.
int PresentCount();

// The picture shown by the last flip (the primary surface), or null when no
// flip chain exists.
const Surface* PresentedFrame();

// Display objects and surfaces (a flip chain counts once) not yet released.
int LiveDisplayDevices();
int LiveSurfaces();

// Sets the present count back to 0; the live counts follow the objects.
void ResetDisplayCounters();

enum class PngWrite {
  kWritten,
  kFailed,      // errno says why; no file is left behind
  kNotRegular,  // a symbolic link, a FIFO, a device or a folder in the name's place, untouched
};

// Writes the presented frame as an 8-bit RGB PNG file at path, never through
// a symbolic link and never waiting on a FIFO.
[[nodiscard]] PngWrite WritePresentedFramePng(const char* path);

}  // namespace platform::headless

}  // namespace grindo
