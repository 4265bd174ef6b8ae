#include "frame/frame.h"

#include "game/game_rules.h"
#include "game/game_state.h"
#include "video/display.h"
#include "video/play_screen.h"
#include "video/title_screen.h"

namespace grindo {

void RenderFrame() {
  if (gameState.playing == 0) {
    DrawTitleFrame();
    return;
  }
  // The board and the status line show the state from before this tick.
  DrawBoard(maze);
  DrawStatusLine(gameState);
  TickGame();
  AdvanceAnimation();
  ChoosePose();
  DrawFigures(gameState);
  PresentFrame();
}

void DrawTitleFrame() {
  DrawTitleBackground();
  // Before the texts, so that the record shown already counts the game just ended.
  PrepareNewGame();
  DrawTitleTexts(gameState.record);
  PresentFrame();
}

}  // namespace grindo
