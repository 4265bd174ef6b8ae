#include <map>
#include <string>

#include "platform/common/mixer.h"
#include "platform/synth/synthesizer.h"
#include "platform/web/web_page.h"
#include "platform/web/web_window_slot.h"
#include "platform/window.h"

namespace grindo {

// The window of the page: the canvas, always as large as the picture allows
// (the page scales it); full screen is the browser's, asked for by the page.
namespace platform {

struct Instance {};

namespace web {

Window& TheWindow() {
  static Window window;
  return window;
}

bool IsLiveWindow(WindowHandle window) {
  return window == &TheWindow() && window->created && !window->destroyed;
}

}  // namespace web

namespace {

std::map<std::string, WindowClass, std::less<>>& Classes() {
  static std::map<std::string, WindowClass, std::less<>> classes;
  return classes;
}

}  // namespace

InstanceHandle ProgramInstance() {
  static const Instance instance;
  return &instance;
}

bool RegisterWindowClass(const WindowClass& windowClass) {
  if (windowClass.className == nullptr || windowClass.procedure == nullptr) {
    return false;
  }
  Classes()[windowClass.className] = windowClass;
  return true;
}

// The page has the picture's own size: the browser scales it to the window.
int ScreenWidth() {
  return web::kPictureWidth;
}

int ScreenHeight() {
  return web::kPictureHeight;
}

WindowHandle CreateMainWindow(const WindowSpec& spec) {
  if (spec.className == nullptr) {
    return nullptr;
  }
  auto found = Classes().find(spec.className);
  if (found == Classes().end() || web::TheWindow().created) {
    return nullptr;
  }
  // The synthesizer and its sound font load meanwhile: the page fetches
  // them while the images and sounds are read.
  synth::PrepareSynth(mixer::kDeviceSampleRate, synth::DefaultSoundFontPaths());
  Window& window = web::TheWindow();
  window.procedure = found->second.procedure;
  window.created = true;
  window.visible = spec.visible;
  return &window;
}

bool ShowWindow(WindowHandle window, ShowCommand command) {
  if (!web::IsLiveWindow(window)) {
    return false;
  }
  const bool wasVisible = window->visible;
  window->visible = command != ShowCommand::Hide;
  window->procedure(window, MessageId::ShowWindow, window->visible ? 1 : 0, 0);
  return wasVisible;
}

bool UpdateWindow(WindowHandle window) {
  if (!web::IsLiveWindow(window)) {
    return false;
  }
  window->procedure(window, MessageId::Paint, 0, 0);
  return true;
}

bool DestroyWindow(WindowHandle window) {
  if (!web::IsLiveWindow(window) || window->destroying) {
    return false;
  }
  window->destroying = true;
  window->visible = false;
  window->procedure(window, MessageId::Destroy, 0, 0);
  window->destroyed = true;
  return true;
}

}  // namespace platform

}  // namespace grindo
