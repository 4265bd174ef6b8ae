#include <SDL.h>

#include "platform/common/surface.h"
#include "platform/device/memory_display.h"
#include "platform/display_device.h"
#include "platform/sdl/sdl_bmp.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_window.h"

namespace grindo {

// The display over SDL: the program's window already covers the desktop, so
// "exclusive full screen" means owning that window and the 640 x 480 x 16 mode
// is the logical picture, drawn into memory and shown scaled on each flip.
namespace platform {

namespace {

struct SdlDisplay : DisplayDevice {
  SdlDisplay() : DisplayDevice(Size{640, 480}) {}

  SDL_Window* window = nullptr;
  sdl::WindowPresenter presenter;
};

}  // namespace

DisplayDevice* CreateDisplayDevice() {
  return new SdlDisplay();
}

bool SetExclusiveFullScreen(DisplayDevice* device, WindowHandle window) {
  if (device == nullptr) {
    return false;
  }
  auto* display = static_cast<SdlDisplay*>(device);
  display->window = SdlWindowOf(window);
  return display->window != nullptr;
}

bool FlipSurfaces(Surface* primary) {
  if (primary == nullptr || !common::SwapFlipChain(*primary)) {
    return false;
  }
  auto* display = static_cast<SdlDisplay*>(primary->device);
  if (display == nullptr || display->window == nullptr) {
    return false;
  }
  return display->presenter.Present(display->window, *primary);
}

Bitmap* LoadBitmapFile(const char* file) {
  return common::LoadBitmap(file, sdl::DecodeBmp);
}

}  // namespace platform

}  // namespace grindo
