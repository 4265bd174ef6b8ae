#include "app/game_layers.h"
#include "app/startup_options.h"
#include "app/win_main.h"
#include "platform/window.h"

using namespace grindo;

// Reads the player's options first: --help, --version and a bad option or
// settings file end the program here, before anything is opened. Then hands
// WinMain what a program's start-up gives it: its own instance, no previous
// one, an empty command line (the options are already in `options`) and the
// default show command (no starting process asks for another here).
int main(int argc, char** argv) {
  const int exitCode = ApplyStartupOptions(argc, argv);
  if (exitCode != kStartTheGame) {
    return exitCode;
  }
  InstallShellLayers(GameLayers());
  return WinMain(platform::ProgramInstance(), nullptr, "", platform::ShowCommand::Default);
}
