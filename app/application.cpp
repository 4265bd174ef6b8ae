#include "app/application.h"

#include "app/shell_layers.h"
#include "app/window_proc.h"
#include "game/pending_error.h"
#include "platform/message_box.h"
#include "platform/thread_library.h"
#include "platform/window.h"

namespace {

bool shutDown = false;

int RegisterShellWindowClass(platform::InstanceHandle instance) {
  platform::WindowClass windowClass;
  windowClass.style = platform::kClassRedrawVertical | platform::kClassRedrawHorizontal;
  windowClass.procedure = WindowProc;
  windowClass.classExtraBytes = 0;
  windowClass.windowExtraBytes = 4;
  windowClass.instance = instance;
  windowClass.cursor = platform::ClassCursor::Arrow;
  windowClass.background = platform::ClassBackground::Black;
  windowClass.className = kWindowClassName;
  return platform::RegisterWindowClass(windowClass) != 0 ? 1 : 0;
}

platform::WindowHandle CreateShellWindow(platform::InstanceHandle instance) {
  platform::WindowSpec spec;
  spec.extendedStyle = 0;
  spec.className = kWindowClassName;
  spec.title = kWindowTitle;
  spec.style = platform::kStylePopup | platform::kStyleVisible;
  spec.x = 0;
  spec.y = 0;
  spec.width = platform::ScreenWidth();
  spec.height = platform::ScreenHeight();
  spec.instance = instance;
  return platform::CreateMainWindow(spec);
}

}  // namespace

int InitApplication(platform::InstanceHandle instance, int showCommand) {
  shutDown = false;
  if (RegisterShellWindowClass(instance) == 0) {
    pendingError = "Error Registering Window Class";
    return 0;
  }
  // The handle lives only here: the procedure receives it with each message.
  platform::WindowHandle window = CreateShellWindow(instance);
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
  if (layers.initSoundEffects(window) == 0) {
    return 0;
  }
  platform::OpenThreadLibrary();  // its result decides nothing
  if (layers.initMusic() == 0) {
    return 0;
  }
  return 1;
}

void ShutdownApplication() {
  shutDown = true;
  const ShellLayers& layers = InstalledShellLayers();
  layers.releaseDisplay();
  layers.releaseSoundEffects();
  layers.releaseMusic();
  platform::CloseThreadLibrary();  // always, however far the start-up got
  // The box comes last, when every service is closed. The text is taken
  // before the box opens: a shutdown run again from the box's modal loop
  // finds nothing to show, so the box appears once.
  const char* text = pendingError;
  pendingError = nullptr;
  if (text != nullptr) {
    platform::ShowMessageBox(text, kWindowTitle);
  }
}

bool ApplicationShutDown() {
  return shutDown;
}

void ResetApplicationRecords() {
  shutDown = false;
  pendingError = nullptr;
}
