#include "game/game_rules.h"
#include "game/game_state.h"
#include "game/level_table.h"
#include "game/sound_sink.h"
#include "game/start_positions.h"

namespace grindo {

void ResetPlayer() {
  gameState.playerOffsetX = 0;
  gameState.playerOffsetY = 0;
  gameState.playerColumn = kPlayerStartColumn;
  gameState.playerRow = kPlayerStartRow;
}

// The eaten flags are left alone: a lost life keeps eaten ghosts eaten.
void ResetGhosts() {
  for (int ghost = 0; ghost < kGhostCount; ++ghost) {
    PutGhostOnStart(gameState, ghost);
  }
}

// The cookies go back first, so an eaten cookie cell returns as a Cookie and
// not as a Dot.
void RefillMaze() {
  gameState.dotsLeft = 0;
  for (const CellPosition& cookie : kCookieCells) {
    maze[cookie.row][cookie.column] = CellValue(CellKind::Cookie);
  }
  for (auto& cells : maze) {
    for (std::int32_t& cell : cells) {
      if (CellIs(cell, CellKind::Empty)) {
        cell = CellValue(CellKind::Dot);
      }
      if (CellIs(cell, CellKind::Dot)) {
        ++gameState.dotsLeft;
      }
    }
  }
}

void PutFiguresOnFreshBoard() {
  GameState& state = gameState;
  ResetPlayer();
  state.animCounter = 0;
  state.playerPose = 1;
  ResetGhosts();
  state.ghostEaten = {0, 0, 0, 0};
  state.ghostPhase = 0;
  state.powerTimer = 0;
}

// Runs on every title frame; playing, the keys and randomState stay as they are.
void PrepareNewGame() {
  GameState& state = gameState;
  // Before the score is cleared; an equal score leaves the record alone.
  if (state.score > state.record) {
    state.record = state.score;
  }
  PutFiguresOnFreshBoard();
  state.score = 0;
  TakeLevelSettings(state, 0);  // the speeds, respawn odds and power time of level 0
  state.lives = 3;
  state.level = 0;
  InstalledSoundSink().MusicSetTempo(MusicTempoForLevel(0));
  RefillMaze();
}

}  // namespace grindo
