#include "platform/sdl/sdl_window.h"

#include <cstddef>
#include <string_view>

#include "platform/common/mixer.h"
#include "platform/common/startup_trace.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_hang_up.h"
#include "platform/sdl/sdl_internals.h"
#include "platform/sdl/x11_lost_display.h"
#include "platform/synth/synthesizer.h"
#include "platform/window.h"

namespace grindo {

namespace platform {

namespace sdl {

SdlWindow& TheWindow() {
  static SdlWindow window;
  return window;
}

namespace {

// The whole screen is asked of the window manager; where none runs, nobody
// answers and the window would stay framed. So the window first covers the
// display by itself, as it did when it was made on the whole screen.
void CoverTheDisplay(SDL_Window* sdlWindow) {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdlWindow), &bounds) != 0) {
    return;
  }
  SDL_SetWindowPosition(sdlWindow, bounds.x, bounds.y);
  SDL_SetWindowSize(sdlWindow, bounds.w, bounds.h);
}

}  // namespace

// The display presents into whatever size the window surface has after the
// switch: it asks SDL for the surface again at every flip.
void SwitchWindowMode(SdlWindow& window) {
  SDL_Window* sdlWindow = window.sdlWindow;
  if (window.mode == WindowMode::FullScreen) {
    if (SDL_SetWindowFullscreen(sdlWindow, 0) != 0) {
      return;
    }
    SDL_SetWindowBordered(sdlWindow, SDL_TRUE);
    SDL_SetWindowResizable(sdlWindow, SDL_TRUE);
    SDL_SetWindowSize(sdlWindow, window.framedWidth, window.framedHeight);
    SDL_SetWindowPosition(sdlWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    window.mode = WindowMode::Framed;
    return;
  }
  // The frame comes back at the size the player left it.
  SDL_GetWindowSize(sdlWindow, &window.framedWidth, &window.framedHeight);
  SDL_SetWindowResizable(sdlWindow, SDL_FALSE);
  SDL_SetWindowBordered(sdlWindow, window.popup ? SDL_FALSE : SDL_TRUE);
  CoverTheDisplay(sdlWindow);
  if (SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_SetWindowResizable(sdlWindow, SDL_TRUE);
    SDL_SetWindowBordered(sdlWindow, SDL_TRUE);
    SDL_SetWindowSize(sdlWindow, window.framedWidth, window.framedHeight);
    SDL_SetWindowPosition(sdlWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  window.mode = WindowMode::FullScreen;
}

void RequestWindowModeSwitch(SdlWindow& window) {
  window.modeSwitchPending = !window.modeSwitchPending;
}

void MakePendingWindowModeSwitch(SdlWindow& window) {
  // Long enough for a burst of presses to collapse, short enough to feel at once.
  constexpr Uint64 kSwitchIntervalMs = kWindowModeSwitchIntervalMs;
  if (!window.modeSwitchPending || !device::IsLiveWindow(&window) ||
      SDL_GetTicks64() < window.nextModeSwitchAt) {
    return;
  }
  window.modeSwitchPending = false;
  SwitchWindowMode(window);
  window.nextModeSwitchAt = SDL_GetTicks64() + kSwitchIntervalMs;
}

}  // namespace sdl

namespace {

// SDL's drivers that show nothing: where no display answers, SDL falls back
// to one of them, and the game would run unseen.
bool ShowsNothing(const char* driver) {
  return driver != nullptr &&
         (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

// Whether SDL_VIDEODRIVER (a comma-separated list of names) names the driver.
bool NamedByTheUser(const char* driver) {
  const char* list = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (list == nullptr) {
    return false;
  }
  const std::string_view wanted(driver);
  std::string_view rest(list);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view name = rest.substr(0, comma);
    if (name.size() == wanted.size() &&
        SDL_strncasecmp(name.data(), wanted.data(), wanted.size()) == 0) {
      return true;
    }
    if (comma == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(comma + 1);
  }
  return false;
}

// The one window, made and not yet destroyed.
bool IsLive(WindowHandle window) {
  return window == &sdl::TheWindow() && device::IsLiveWindow(window);
}

bool ShowSdlWindow(ShowCommand showCommand) {
  SDL_Window* sdlWindow = sdl::TheWindow().sdlWindow;
  const bool wasVisible = (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_SHOWN) != 0;
  if (showCommand == ShowCommand::Hide) {
    SDL_HideWindow(sdlWindow);
  } else {
    SDL_ShowWindow(sdlWindow);
    SDL_RaiseWindow(sdlWindow);
  }
  return wasVisible;
}

void HideSdlWindow() {
  SDL_HideWindow(sdl::TheWindow().sdlWindow);
}

void ReleaseSdlWindow() {
  SDL_DestroyWindow(sdl::TheWindow().sdlWindow);
  sdl::TheWindow().sdlWindow = nullptr;
}

constexpr device::WindowSteps kSdlWindowSteps{ShowSdlWindow, HideSdlWindow, ReleaseSdlWindow};

int DesktopSize(int SDL_DisplayMode::*dimension) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    return 0;
  }
  return mode.*dimension;
}

}  // namespace

SDL_Window* SdlWindowOf(WindowHandle window) {
  return IsLive(window) ? sdl::TheWindow().sdlWindow : nullptr;
}

// The video subsystem comes up with the first window class: without a
// display there is no class to register. SDL's invisible drivers count as a
// display only when SDL_VIDEODRIVER asks for them by name.
bool RegisterWindowClass(const WindowClass& windowClass) {
  if (windowClass.className == nullptr || windowClass.procedure == nullptr) {
    return false;
  }
  // The display presents through the window surface. SDL's default backs that
  // surface with a texture, which on a plain X server means a CPU OpenGL, a
  // second window made at the first present and about four times the cost of
  // the native shared-memory surface. A user's environment still overrides.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The music's synthesizer and sound font load meanwhile, on a thread of
  // their own: SDL's start and the window, which waits for the desktop to
  // show it, leave the processor idle for far longer.
  synth::PrepareSynth(mixer::kDeviceSampleRate, synth::DefaultSoundFontPaths());
  startup_trace::Mark("video-begin");
  sdl::WatchForLostDisplay();  // SDL's connection opens here
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return false;
  }
  sdl::EndOnHangUpAsOnTermination();  // now that SDL catches termination requests
  const char* driver = SDL_GetCurrentVideoDriver();
  if (ShowsNothing(driver) && !NamedByTheUser(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  startup_trace::Mark("video-ready");
  sdl::StartGamepads();
  return device::StoreWindowClass(windowClass);
}

int ScreenWidth() {
  return DesktopSize(&SDL_DisplayMode::w);
}

int ScreenHeight() {
  return DesktopSize(&SDL_DisplayMode::h);
}

WindowHandle CreateMainWindow(const WindowSpec& spec) {
  sdl::SdlWindow& window = sdl::TheWindow();
  if (spec.className == nullptr || window.sdlWindow != nullptr) {
    return nullptr;  // one window per program
  }
  const WindowClass* found = device::FindWindowClass(spec.className);
  if (found == nullptr) {
    return nullptr;
  }
  // The window covers the whole desktop without changing its mode, or sits
  // framed in its middle; the display scales its 640 x 480 picture into it.
  const bool framed = spec.mode == WindowMode::Framed;
  const int framedWidth = spec.framedWidth > 0 ? spec.framedWidth : spec.width;
  const int framedHeight = spec.framedHeight > 0 ? spec.framedHeight : spec.height;
  Uint32 flags = framed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (spec.popup && !framed) {
    flags |= SDL_WINDOW_BORDERLESS;
  }
  flags |= spec.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  const char* title = spec.title != nullptr ? spec.title : "";
  SDL_Window* sdlWindow =
      framed ? SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, framedWidth,
                                framedHeight, flags)
             : SDL_CreateWindow(title, spec.x, spec.y, spec.width, spec.height, flags);
  if (sdlWindow == nullptr) {
    return nullptr;
  }
  startup_trace::Mark("window-ready");
  sdl::WatchForLostDisplay();  // again, should SDL have put one of its own in place
  sdl::WatchWindowConnection(sdlWindow);
  // Keys arrive as key-downs only; characters come from translating them.
  SDL_StopTextInput();
  SDL_ShowCursor(found->cursor == ClassCursor::Arrow ? SDL_ENABLE : SDL_DISABLE);
  window = sdl::SdlWindow{};
  device::OpenWindow(window, *found, kSdlWindowSteps);
  window.sdlWindow = sdlWindow;
  window.mode = spec.mode;
  window.popup = spec.popup;
  window.framedWidth = framedWidth;
  window.framedHeight = framedHeight;
  window.modeSwitchKeys = spec.modeSwitchKeys;
  return &window;
}

}  // namespace platform

}  // namespace grindo
