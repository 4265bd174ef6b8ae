#include "tools/replay/replay_frame.h"

#include "game/game_rules.h"
#include "game/game_state.h"

// The frame's game half: a title frame prepares a new game, a play frame runs
// one tick. This is the one place to swap for the real frame operation on the
// headless display; animCounter and playerPose then follow it as well.
void RunReplayFrame() {
  if (gameState.playing == 0) {
    PrepareNewGame();
  } else {
    TickGame();
  }
}
