#include "platform/common/mixer.h"
#include "platform/synth/synthesizer.h"
#include "platform/web/web_internals.h"
#include "platform/web/web_page.h"
#include "platform/window.h"

namespace grindo {

// The window of the page: the canvas, always as large as the picture allows
// (the page scales it); full screen is the browser's, asked for by the page.
namespace platform {

namespace web {

WebWindow& TheWindow() {
  static WebWindow window;
  return window;
}

}  // namespace web

namespace {

bool ShowCanvas(ShowCommand command) {
  web::WebWindow& own = web::TheWindow();
  const bool wasVisible = own.visible;
  own.visible = command != ShowCommand::Hide;
  return wasVisible;
}

void HideCanvas() {
  web::TheWindow().visible = false;
}

void ReleaseNothing() {}

constexpr device::WindowSteps kCanvasSteps{ShowCanvas, HideCanvas, ReleaseNothing};

}  // namespace

bool RegisterWindowClass(const WindowClass& windowClass) {
  return device::StoreWindowClass(windowClass);
}

// The page has the picture's own size: the browser scales it to the window.
int ScreenWidth() {
  return web::kPictureWidth;
}

int ScreenHeight() {
  return web::kPictureHeight;
}

WindowHandle CreateMainWindow(const WindowSpec& spec) {
  const WindowClass* found = device::FindWindowClass(spec.className);
  if (found == nullptr || web::TheWindow().created) {
    return nullptr;
  }
  // The synthesizer and its sound font load meanwhile: the page fetches
  // them while the images and sounds are read.
  synth::PrepareSynth(mixer::kDeviceSampleRate, synth::DefaultSoundFontPaths());
  web::WebWindow& window = web::TheWindow();
  device::OpenWindow(window, *found, kCanvasSteps);
  window.created = true;
  window.visible = spec.visible;
  return &window;
}

}  // namespace platform

}  // namespace grindo
