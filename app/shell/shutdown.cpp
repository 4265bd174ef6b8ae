#include "app/shell/shutdown.h"

#include "app/demo/demo_session.h"
#include "app/shell/shell_layers.h"
#include "app/shell/window_title.h"
#include "game/pending_error.h"
#include "platform/message_box.h"
#include "platform/thread_library.h"

namespace grindo {

namespace {

bool shutDown = false;

}  // namespace

void ShutdownApplication() {
  shutDown = true;
  const ShellLayers& layers = InstalledShellLayers();
  layers.releaseDisplay();
  layers.releaseSoundEffects();
  layers.releaseMusic();
  platform::CloseThreadLibrary();  // always, however far the start-up got
  // A recording is complete (or, with no frame, gone) before the box waits:
  // Ctrl-C at the box ends the program at once.
  CloseDemoFiles();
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

void ClearApplicationShutDown() {
  shutDown = false;
}

}  // namespace grindo
