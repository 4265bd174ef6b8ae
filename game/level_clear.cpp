#include <algorithm>

#include "game/game_rules.h"
#include "game/game_state.h"
#include "game/level_table.h"
#include "game/sound_sink.h"
#include "game/start_positions.h"
#include "game/tick_steps.h"

namespace grindo {

// Cookies still on the board do not matter: only the Dots count. Score,
// lives, record, playing, the keys and randomState are left as they are.
void ClearLevelWhenNoDotsLeft() {
  GameState& state = gameState;
  if (state.dotsLeft != 0) {
    return;
  }
  state.level = std::min(state.level + 1, kLastLevel);
  TakeLevelSettings(state, state.level);
  InstalledSoundSink().MusicSetTempo(MusicTempoForLevel(state.level));
  PutFiguresOnFreshBoard();
  RefillMaze();
}

}  // namespace grindo
