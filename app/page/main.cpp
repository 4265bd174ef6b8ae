#include "app/best_score/best_score_local.h"
#include "app/demo/demo_session.h"
#include "app/options/page_usage_text.h"
#include "app/program/run_program.h"
#include "game/game_state.h"

using namespace grindo;

// The browser page's game: the address's usage, and the best score kept in
// the browser's local storage.
int main(int argc, char** argv) {
  BestScoreLocalStore store;
  return RunProgram(argc, argv, kPageUsage, store);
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
