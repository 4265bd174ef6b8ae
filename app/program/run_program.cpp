/*
 * Runs the program from options to exit code, opening things in stages so that an early return
 * leaves nothing of a later stage to close.
 */
#include "app/program/run_program.h"

#include "app/demo/demo_session.h"
#include "app/options/startup_options.h"
#include "app/program/game_layers.h"
#include "app/shell/win_main.h"
#include "platform/window.h"

namespace grindo {

int RunProgram(int argc, char** argv, const UsageForm& usage, BestScoreStore& store,
               const Options& defaults) {
  const int optionsExit = ApplyStartupOptions(argc, argv, usage, defaults);
  if (optionsExit != kStartTheGame) {
    return optionsExit;
  }
  // Comes after the options, which have by now settled the demo paths and the current folder.
  if (!OpenDemoFiles()) {
    return kExitDemoRefused;
  }
  StartBestScore(store);
  InstallShellLayers(GameLayers());
  const int exitCode =
      WinMain(platform::ProgramInstance(), nullptr, "", platform::ShowCommand::Default);
  CloseDemoFiles();
  FinishBestScore();
  StopBestScore();
  return exitCode;
}

}  // namespace grindo
