#include "video/frame.h"

#include "game/game_rules.h"
#include "game/game_state.h"

// Stand-in until the screen output is built: runs the game, draws nothing.
void RenderFrame() {
  if (gameState.playing == 0) {
    PrepareNewGame();
    return;
  }
  TickGame();
}
