#include "app/game_layers.h"
#include "app/win_main.h"
#include "platform/window.h"

using namespace grindo;

// Hands WinMain what a program's start-up gives it: its own instance, no
// previous one, an empty command line (the game reads none) and the default
// show command (no starting process asks for another here).
int main() {
  InstallShellLayers(GameLayers());
  return WinMain(platform::ProgramInstance(), nullptr, "", platform::ShowCommand::Default);
}
