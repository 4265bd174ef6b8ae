#include "platform/common/display/memory_display.h"
#include "platform/common/surface.h"
#include "platform/display_device.h"
#include "platform/web/web_page.h"
#include "platform/web/web_present.h"

namespace grindo {

// The display of the page: the surfaces in memory, the visible one shown on
// the canvas at each flip. The page has one mode, the picture's own.
namespace platform {

struct DisplayDevice {
  Size mode{web::kPictureWidth, web::kPictureHeight};
};

Size& common::DisplayModeOf(DisplayDevice& device) {
  return device.mode;
}

DisplayDevice* CreateDisplayDevice() {
  return new DisplayDevice();
}

bool SetExclusiveFullScreen(DisplayDevice* device, WindowHandle /*window*/) {
  return device != nullptr;
}

bool FlipSurfaces(Surface* primary) {
  if (primary == nullptr || !common::SwapFlipChain(*primary)) {
    return false;
  }
  web::PresentSurface(*primary);
  return true;
}

void ReleaseDisplayDevice(DisplayDevice* device) {
  delete device;
}

}  // namespace platform

}  // namespace grindo
