#include "game/game_rules.h"
#include "game/game_state.h"
#include "game/sound_sink.h"
#include "game/tick_steps.h"

namespace grindo {

namespace {

constexpr std::uint32_t kGhostPoints = 25;

// Strict and signed on all four sides: 16 pixels apart is no touch.
bool GhostTouchesPlayer(int ghost) {
  const GameState& state = gameState;
  const std::int32_t px = kCellSize * state.playerColumn + state.playerOffsetX;
  const std::int32_t py = kCellSize * state.playerRow + state.playerOffsetY;
  const std::int32_t x = state.ghostX[ghost];
  const std::int32_t y = state.ghostY[ghost];
  return px - 16 < x && x < px + 16 && py - 16 < y && y < py + 16;
}

void LoseLife() {
  GameState& state = gameState;
  --state.lives;
  InstalledSoundSink().PlayEffect(SoundId::Tuta);
  ResetGhosts();
  ResetPlayer();
  state.ghostPhase = 0;
  if (state.lives < 0) {
    state.playing = 0;
    InstalledSoundSink().MusicPlay();
  }
}

// A touch with a ghost that is already eaten does nothing at all.
void EatGhost(int ghost) {
  if (gameState.ghostEaten[ghost] == 0) {
    InstalledSoundSink().PlayEffect(SoundId::Tutb);
    gameState.score += kGhostPoints;
  }
  gameState.ghostEaten[ghost] = 1;
}

}  // namespace

// The loop goes on after a lost life with the new positions, which puts the
// player far from every ghost, so at most one life is lost per tick. The rest
// of the tick still runs after game over.
void CollidePlayerWithGhosts() {
  for (int ghost = 0; ghost < kGhostCount; ++ghost) {
    if (!GhostTouchesPlayer(ghost)) {
      continue;
    }
    if (gameState.powerTimer == 0 && gameState.ghostEaten[ghost] == 0) {
      LoseLife();
    } else {
      EatGhost(ghost);
    }
  }
}

}  // namespace grindo
