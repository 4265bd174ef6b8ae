#include <cstdlib>

#include "app/best_score/best_score_file.h"
#include "app/options/usage_text.h"
#include "app/options/xdg_paths.h"
#include "app/program/run_program.h"
#include "platform/file/standard_streams.h"

using namespace grindo;

// The desktop game: the command line's usage, and the best score kept in a
// file under the user's state folder, found from the environment.
int main(int argc, char** argv) {
  platform::file::OpenClosedStandardStreams();
  BestScoreFile store(BestScorePath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
  return RunProgram(argc, argv, kCommandLineUsage, store);
}
