#include <SDL.h>

#include "platform/common/display/memory_display.h"
#include "platform/common/surface.h"
#include "platform/display_device.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_window.h"

namespace grindo {

// The display over SDL: the program's window already covers the desktop, so
// "exclusive full screen" means owning that window and the 640 x 480 x 16 mode
// is the logical picture, drawn into memory and shown scaled on each flip.
namespace platform {

struct DisplayDevice {
  SDL_Window* window = nullptr;
  Size mode{640, 480};
  sdl::WindowPresenter presenter;
};

Size& common::DisplayModeOf(DisplayDevice& device) {
  return device.mode;
}

DisplayDevice* CreateDisplayDevice() {
  return new DisplayDevice();
}

bool SetExclusiveFullScreen(DisplayDevice* device, WindowHandle window) {
  if (device == nullptr) {
    return false;
  }
  device->window = SdlWindowOf(window);
  return device->window != nullptr;
}

bool FlipSurfaces(Surface* primary) {
  if (primary == nullptr || !common::SwapFlipChain(*primary)) {
    return false;
  }
  DisplayDevice* device = primary->device;
  if (device == nullptr || device->window == nullptr) {
    return false;
  }
  return device->presenter.Present(device->window, *primary);
}

void ReleaseDisplayDevice(DisplayDevice* device) {
  delete device;
}

}  // namespace platform

}  // namespace grindo
