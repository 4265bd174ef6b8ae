/*
 * Brings up a full-screen 640 x 480 display, copies sprites to its back buffer, shows frames by
 * flipping and takes it all down again. The functions share one record: InitDisplay fills in the
 * device and both buffers, and the sprite slots must be loaded after that and before BlitSprite
 * reads them.
 */
#include "video/display.h"

#include "game/pending_error.h"

namespace grindo {

DisplaySurfaces displaySurfaces = {};

// A failed step returns at once and leaves what earlier steps made in the record, where
// ReleaseDisplay finds it.
int InitDisplay(platform::WindowHandle window) {
  DisplaySurfaces& d = displaySurfaces;
  d.directDraw = platform::CreateDisplayDevice();
  if (d.directDraw == nullptr) {
    pendingError = "DirectDrawCreate FAILED";
    return 0;
  }
  if (!platform::SetExclusiveFullScreen(d.directDraw, window)) {
    pendingError = "SetCooperativeLevel FAILED";
    return 0;
  }
  if (!platform::SetDisplayMode(d.directDraw, {640, 480})) {
    pendingError = "Error Setting Display Mode";
    return 0;
  }
  d.primary = platform::CreateFlipChain(d.directDraw);
  if (d.primary == nullptr) {
    pendingError = "CreateSurface FAILED";
    return 0;
  }
  d.backBuffer = platform::GetAttachedBackBuffer(d.primary);
  if (d.backBuffer == nullptr) {
    pendingError = "CreateSurface FAILED";
    return 0;
  }
  return 1;
}

void BlitSprite(int x, int y, SpriteId id) {
  // A copy that fails leaves its part of the frame undrawn; nothing is reported.
  platform::FastCopy(displaySurfaces.backBuffer, x, y, displaySurfaces.sprites[SpriteIndex(id)]);
}

void PresentFrame() {
  platform::FlipSurfaces(displaySurfaces.primary);
}

void ReleaseDisplay() {
  DisplaySurfaces& d = displaySurfaces;
  // By reference, so that the null lands in the record itself and a second call skips the slot.
  for (platform::Surface*& sprite : d.sprites) {
    if (sprite != nullptr) {
      platform::ReleaseSurface(sprite);
      sprite = nullptr;
    }
  }
  if (d.primary != nullptr) {
    platform::ReleaseSurface(d.primary);
    d.primary = nullptr;
  }
  // The back buffer went with the primary; forget it so nothing draws into freed memory.
  d.backBuffer = nullptr;
  // The device goes last because the surfaces were created from it.
  if (d.directDraw != nullptr) {
    platform::ReleaseDisplayDevice(d.directDraw);
    d.directDraw = nullptr;
  }
}

void ResetDisplayState() {
  ReleaseDisplay();
}

}  // namespace grindo
