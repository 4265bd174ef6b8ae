#include <cstdio>
#include <string>
#include <vector>

#include "app/best_score/best_score_local.h"
#include "app/demo/demo_session.h"
#include "app/options/page_address.h"
#include "app/options/page_usage_text.h"
#include "app/options/startup_options.h"
#include "app/program/run_program.h"
#include "game/game_state.h"
#include "platform/console_note.h"

using namespace grindo;

// The browser page's game: the address's parameters (a link keeps working
// whatever a newsletter or the desktop's habits add to it), the address's
// usage, and the best score kept in the browser's local storage unless the
// address says not to.
int main(int argc, char** argv) {
  const PageCommandLine line =
      ReadPageAddress(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  for (const std::string& ignored : line.ignored) {
    platform::NoteOnConsole("grindo-molax: " + ignored);
  }
  if (!line.error.empty()) {
    std::fprintf(stderr, "grindo-molax: %s\n%s", line.error.c_str(), kPageUsage.hint);
    return kExitBadOptions;
  }
  std::vector<char*> commandLine{argc > 0 ? argv[0] : nullptr};
  for (const std::string& argument : line.arguments) {
    commandLine.push_back(const_cast<char*>(argument.c_str()));
  }
  BestScoreLocalStore store;
  return RunProgram(static_cast<int>(commandLine.size()), commandLine.data(), kPageUsage, store,
                    PageDefaults());
}

// What the page asks of the program itself: the recording so far, on demand,
// and whether the game waits for the space bar (the title), where a tap
// means that key.
extern "C" void grindo_web_flush_recording() {
  FlushDemoRecording();
}

extern "C" int grindo_web_waits_for_space() {
  return gameState.playing == 0 ? 1 : 0;
}
