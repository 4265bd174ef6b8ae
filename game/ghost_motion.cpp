#include "game/game_rules.h"
#include "game/game_state.h"
#include "game/start_positions.h"
#include "game/tick_steps.h"

namespace grindo {

// Ghosts wander at random and pay no attention to the player. The order of
// the draws below is what makes their paths reproducible from randomState:
// every draw is made even when its result cannot matter.

namespace {

constexpr std::int32_t kWallTurnOdds = 50;

// A drawn number hits 1 in odds when it is divisible by odds.
bool DrawHits(std::int32_t odds) {
  return NextRandom() % odds == 0;
}

bool DrawEven() {
  return NextRandom() % 2 == 0;
}

void Head(int ghost, std::int32_t dx, std::int32_t dy) {
  gameState.ghostDx[ghost] = dx;
  gameState.ghostDy[ghost] = dy;
}

bool WallAhead(int ghost, std::int32_t cx, std::int32_t cy) {
  return IsWall(cx + gameState.ghostDx[ghost], cy + gameState.ghostDy[ghost]);
}

// Whole passes of four draws until the way ahead is free; a later hit in a
// pass overrides an earlier one, and the way back may come out of it. No
// bound is needed: every free cell has at least two free neighbours.
void TurnAwayFromWall(int ghost, std::int32_t cx, std::int32_t cy) {
  while (WallAhead(ghost, cx, cy)) {
    if (DrawHits(kWallTurnOdds)) {
      Head(ghost, -1, 0);
    }
    if (DrawHits(kWallTurnOdds)) {
      Head(ghost, 0, -1);
    }
    if (DrawHits(kWallTurnOdds)) {
      Head(ghost, 1, 0);
    }
    if (DrawHits(kWallTurnOdds)) {
      Head(ghost, 0, 1);
    }
  }
}

// Both numbers of a side turn are drawn before their cells are looked at;
// when both turns succeed the second wins.
void TurnFromHorizontal(int ghost, std::int32_t cx, std::int32_t cy) {
  if (gameState.ghostDx[ghost] == 0) {
    return;
  }
  if (DrawEven() && !IsWall(cx, cy - 1)) {
    Head(ghost, 0, -1);
  }
  if (DrawEven() && !IsWall(cx, cy + 1)) {
    Head(ghost, 0, 1);
  }
}

// Judged after the horizontal side turn, so a ghost just turned vertical is
// tested again and may end up on its old heading or reversed.
void TurnFromVertical(int ghost, std::int32_t cx, std::int32_t cy) {
  if (gameState.ghostDy[ghost] == 0) {
    return;
  }
  if (DrawEven() && !IsWall(cx - 1, cy)) {
    Head(ghost, -1, 0);
  }
  if (DrawEven() && !IsWall(cx + 1, cy)) {
    Head(ghost, 1, 0);
  }
}

// The cell is worked out once, whatever the heading becomes.
void DecideHeading(int ghost) {
  const std::int32_t cx = gameState.ghostX[ghost] / kCellSize;
  const std::int32_t cy = gameState.ghostY[ghost] / kCellSize;
  TurnAwayFromWall(ghost, cx, cy);
  TurnFromHorizontal(ghost, cx, cy);
  TurnFromVertical(ghost, cx, cy);
}

// One draw per ghost, eaten or not, so eating a ghost changes no later draw.
void RespawnEatenGhost(int ghost) {
  const bool hit = DrawHits(gameState.respawnOdds);
  if (hit && gameState.ghostEaten[ghost]) {
    gameState.ghostEaten[ghost] = 0;
    PutGhostOnStart(gameState, ghost);
  }
}

}  // namespace

void DecideGhostHeadingsAndRespawns() {
  if (gameState.ghostPhase != 0) {
    return;
  }
  for (int ghost = 0; ghost < kGhostCount; ++ghost) {
    DecideHeading(ghost);
  }
  for (int ghost = 0; ghost < kGhostCount; ++ghost) {
    RespawnEatenGhost(ghost);
  }
}

// A ghost moves exactly one cell between two decisions.
void AdvanceGhostPhase() {
  ++gameState.ghostPhase;
  if (gameState.ghostPhase > kCellSize / gameState.ghostSpeed - 1) {
    gameState.ghostPhase = 0;
  }
}

// Eaten ghosts keep moving, unseen.
void MoveGhosts() {
  for (int ghost = 0; ghost < kGhostCount; ++ghost) {
    gameState.ghostX[ghost] += gameState.ghostDx[ghost] * gameState.ghostSpeed;
    gameState.ghostY[ghost] += gameState.ghostDy[ghost] * gameState.ghostSpeed;
  }
}

}  // namespace grindo
