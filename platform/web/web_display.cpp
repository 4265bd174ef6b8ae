#include "platform/bmp/bmp_decoder.h"
#include "platform/common/surface.h"
#include "platform/device/memory_display.h"
#include "platform/display_device.h"
#include "platform/web/web_page.h"
#include "platform/web/web_present.h"

namespace grindo {

// The display of the page: the surfaces in memory, the visible one shown on
// the canvas at each flip. The page has one mode, the picture's own.
namespace platform {

DisplayDevice* CreateDisplayDevice() {
  return new DisplayDevice(Size{web::kPictureWidth, web::kPictureHeight});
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

Bitmap* LoadBitmapFile(const char* file) {
  return common::LoadBitmap(file, bmp::DecodeBmp);
}

}  // namespace platform

}  // namespace grindo
