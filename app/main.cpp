#include "app/demo_session.h"
#include "app/game_layers.h"
#include "app/win_main.h"
#include "platform/window.h"

using namespace grindo;

// Hands WinMain what a program's start-up gives it: its own instance, no
// previous one, an empty command line (the game reads none) and the default
// show command (no starting process asks for another here).
// A demo to play or a recording asked for by the options is opened before
// the window, and a bad one ends the program there.
int main() {
  if (!OpenDemoFiles()) {
    return kExitDemoRefused;
  }
  InstallShellLayers(GameLayers());
  const int exitCode =
      WinMain(platform::ProgramInstance(), nullptr, "", platform::ShowCommand::Default);
  CloseDemoFiles();
  return exitCode;
}
