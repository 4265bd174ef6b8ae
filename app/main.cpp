#include "app/demo_session.h"
#include "app/game_layers.h"
#include "app/kept_record.h"
#include "app/startup_options.h"
#include "app/win_main.h"
#include "platform/file/standard_streams.h"
#include "platform/window.h"

using namespace grindo;

// Reads the player's options first: --help, --version and a bad option or
// settings file end the program here, before anything is opened. A demo to
// play or a recording asked for is opened next, still before the window, and
// a bad one ends the program there; the kept best score, when asked for, is
// read then too. Then hands WinMain what a program's
// start-up gives it: its own instance, no previous one, an empty command line
// (the options are already in `options`) and the default show command.
int main(int argc, char** argv) {
  platform::file::OpenClosedStandardStreams();
  const int optionsExit = ApplyStartupOptions(argc, argv);
  if (optionsExit != kStartTheGame) {
    return optionsExit;
  }
  if (!OpenDemoFiles()) {
    return kExitDemoRefused;
  }
  StartKeptRecord(ProgramKeptRecordStore());
  InstallShellLayers(GameLayers());
  const int exitCode =
      WinMain(platform::ProgramInstance(), nullptr, "", platform::ShowCommand::Default);
  CloseDemoFiles();
  StopKeptRecord();
  return exitCode;
}
