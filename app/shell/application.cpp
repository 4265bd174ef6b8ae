#include "app/shell/application.h"

#include <algorithm>
#include <cstdio>

#include "app/demo/demo_session.h"
#include "app/options/options.h"
#include "app/shell/shell_layers.h"
#include "app/shell/window_proc.h"
#include "game/pending_error.h"
#include "platform/audio_output.h"
#include "platform/sound.h"
#include "platform/thread_library.h"
#include "platform/window.h"

namespace grindo {

namespace {

platform::WindowHandle shellWindow = nullptr;

// The display's picture, which a framed window shows at a whole factor.
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

// The class and the window belong to the one program: the instance picks
// nothing here.
int RegisterShellWindowClass(platform::InstanceHandle /*instance*/) {
  platform::WindowClass windowClass;
  windowClass.procedure = WindowProc;
  windowClass.cursor = platform::ClassCursor::Arrow;
  windowClass.className = kWindowClassName;
  return platform::RegisterWindowClass(windowClass) ? 1 : 0;
}

platform::WindowHandle CreateShellWindow(platform::InstanceHandle /*instance*/) {
  const bool framed = options.screenMode == ScreenMode::Window;
  platform::WindowSpec spec;
  spec.className = kWindowClassName;
  spec.title = kWindowTitle;
  spec.popup = !framed;
  spec.visible = true;
  spec.x = 0;
  spec.y = 0;
  spec.width = platform::ScreenWidth();
  spec.height = platform::ScreenHeight();
  spec.mode = framed ? platform::WindowMode::Framed : platform::WindowMode::FullScreen;
  // Also on the whole screen: Alt+Enter or F11 may frame the window later,
  // unless the player made them plain keys.
  spec.modeSwitchKeys = options.fullScreenToggle;
  const int scale = FramedWindowScale(options.scale, spec.width, spec.height);
  spec.framedWidth = kPictureWidth * scale;
  spec.framedHeight = kPictureHeight * scale;
  return platform::CreateMainWindow(spec);
}

// The player's volumes, in force before the music starts: not one sample
// leaves at another level. Muted, the music and the effects play on, silently.
void ApplyVolumeOptions() {
  const int music = options.mute ? 0 : options.musicVolume;
  const int effects = options.mute ? 0 : options.effectsVolume;
  platform::SetOutputVolumes(music, effects);
}

// The display is gone, and with it the window and whatever showed in it:
// only the recording is left to finish. The sound output has stopped.
int EndOnLostDisplay() {
  CloseDemoFiles();
  std::fprintf(stderr, "grindo-molax: the display was lost; the game ends\n");
  return kExitDisplayLost;
}

}  // namespace

int FramedWindowScale(int requested, int screenWidth, int screenHeight) {
  if (requested > 0) {
    return requested;
  }
  const int fits =
      std::min(9 * screenWidth / 10 / kPictureWidth, 9 * screenHeight / 10 / kPictureHeight);
  return std::max(1, fits);
}

int InitApplication(platform::InstanceHandle instance, platform::ShowCommand showCommand) {
  ClearApplicationShutDown();
  shellWindow = nullptr;
  platform::SetDisplayLostHandler(EndOnLostDisplay);
  if (RegisterShellWindowClass(instance) == 0) {
    pendingError = "Error Registering Window Class";
    return 0;
  }
  // The procedure receives the handle with each message; a played demo's
  // messages are addressed to it too (ShellWindow).
  platform::WindowHandle window = CreateShellWindow(instance);
  shellWindow = window;
  if (window == nullptr) {
    pendingError = "Error Creating Window";
    return 0;
  }
  platform::ShowWindow(window, showCommand);
  platform::UpdateWindow(window);
  // Each of these stores its own text on failure.
  const ShellLayers& layers = InstalledShellLayers();
  if (layers.initDisplay(window) == 0) {
    return 0;
  }
  if (layers.loadSprites() == 0) {
    return 0;
  }
  // Muted, the game needs no sound output: without one it plays silently.
  platform::AllowSilentSoundDevice(options.mute);
  if (layers.initSoundEffects(window) == 0) {
    return 0;
  }
  ApplyVolumeOptions();
  platform::OpenThreadLibrary();  // its result decides nothing
  if (layers.initMusic() == 0) {
    return 0;
  }
  return 1;
}

platform::WindowHandle ShellWindow() {
  return shellWindow;
}

void ResetApplicationState() {
  ClearApplicationShutDown();
  shellWindow = nullptr;
  pendingError = nullptr;
}

}  // namespace grindo
