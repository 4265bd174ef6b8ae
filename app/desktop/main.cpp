#include <cstdlib>

#include "app/best_score/best_score_file.h"
#include "app/demo/demo_session.h"
#include "app/options/usage_text.h"
#include "app/options/xdg_paths.h"
#include "app/program/run_program.h"
#include "demo/share_link.h"
#include "platform/file/standard_streams.h"

using namespace grindo;

// The desktop game: the command line's usage, the best score kept in a file
// under the user's state folder, found from the environment, and --play of
// a shared game's link (the page reads its links in the browser itself).
int main(int argc, char** argv) {
  platform::file::OpenClosedStandardStreams();
  InstallShareLinkReader(&DecodeShareLink);
  BestScoreFile store(BestScorePath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
  return RunProgram(argc, argv, kCommandLineUsage, store);
}
