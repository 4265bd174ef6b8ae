#include "game/game_state.h"
#include "game/sound_sink.h"
#include "game/tick_steps.h"

namespace grindo {

namespace {

// Offsets 0 to 3 and 28 to 31 count as close enough to a cell boundary to
// move along the other axis.
constexpr std::int32_t kWindowLow = 4;
constexpr std::int32_t kWindowHigh = 27;

bool InTurnWindow(std::int32_t offset) {
  return offset < kWindowLow || offset > kWindowHigh;
}

// A sideways move while off the cell boundary first snaps onto the nearer
// boundary, so it leads into the neighbour of the cell it snaps to. Such a
// turn is refused toward a Wall: nothing else keeps the player off the walls
// and off the border, because the wall test only runs exactly on a cell.
bool HorizontalTurnIntoWall(std::int32_t columnStep) {
  const GameState& state = gameState;
  if (state.playerOffsetY == 0) {
    return false;
  }
  const std::int32_t row =
      state.playerOffsetY > kWindowHigh ? state.playerRow + 1 : state.playerRow;
  return IsWall(state.playerColumn + columnStep, row);
}

bool VerticalTurnIntoWall(std::int32_t rowStep) {
  const GameState& state = gameState;
  if (state.playerOffsetX == 0) {
    return false;
  }
  const std::int32_t column =
      state.playerOffsetX > kWindowHigh ? state.playerColumn + 1 : state.playerColumn;
  return IsWall(column, state.playerRow + rowStep);
}

// Moves one offset forward; past 31 it is 0 in the next cell.
void StepForward(std::int32_t& offset, std::int32_t& cell, std::int32_t speed) {
  offset += speed;
  if (offset > 31) {
    offset = 0;
    ++cell;
  }
}

// Moves one offset back; below 0 it becomes 30 in the previous cell.
void StepBack(std::int32_t& offset, std::int32_t& cell, std::int32_t speed) {
  offset -= speed;
  if (offset < 0) {
    // Deliberately 30 whatever the speed (not 32 - speed): at speed 3 the
    // crossing step is 2 pixels, and the offsets stay multiples of 3.
    offset = 30;
    --cell;
  }
}

// Snaps the other axis's offset onto the nearer cell boundary.
void SnapOffset(std::int32_t& offset, std::int32_t& cell) {
  if (offset > kWindowHigh) {
    ++cell;
    offset = 0;
  }
  if (offset < kWindowLow) {
    offset = 0;
  }
}

}  // namespace

void CountPowerTimerDown() {
  if (gameState.powerTimer > 0) {
    --gameState.powerTimer;
  }
}

// Only exactly on a cell: a Wall next to the player clears the flag toward
// it, then the cell under the player is eaten.
void TestWallsAndEat() {
  GameState& state = gameState;
  if (state.playerOffsetX != 0 || state.playerOffsetY != 0) {
    return;
  }
  const std::int32_t column = state.playerColumn;
  const std::int32_t row = state.playerRow;
  if (IsWall(column + 1, row)) {
    directionKeys.right = 0;
  }
  if (IsWall(column - 1, row)) {
    directionKeys.left = 0;
  }
  if (IsWall(column, row + 1)) {
    directionKeys.down = 0;
  }
  if (IsWall(column, row - 1)) {
    directionKeys.up = 0;
  }
  std::int32_t& cell = maze[row][column];
  if (CellIs(cell, CellKind::Cookie)) {
    InstalledSoundSink().PlayEffect(SoundId::Thunder);
    state.powerTimer = state.powerDuration;  // set again, never added
    cell = CellValue(CellKind::Empty);
    state.score += 5;
  }
  if (CellIs(cell, CellKind::Dot)) {
    InstalledSoundSink().PlayEffect(SoundId::Drip);
    state.score += 1;
    cell = CellValue(CellKind::Empty);
    --state.dotsLeft;
  }
}

void MovePlayerHorizontally() {
  GameState& state = gameState;
  if (!InTurnWindow(state.playerOffsetY)) {
    return;
  }
  bool moved = false;
  if (directionKeys.right && !HorizontalTurnIntoWall(+1)) {
    StepForward(state.playerOffsetX, state.playerColumn, state.playerSpeed);
    moved = true;
  }
  if (directionKeys.left && !HorizontalTurnIntoWall(-1)) {
    StepBack(state.playerOffsetX, state.playerColumn, state.playerSpeed);
    moved = true;
  }
  if (moved) {
    SnapOffset(state.playerOffsetY, state.playerRow);
  }
}

// Judged on the horizontal offset as the horizontal motion left it.
void MovePlayerVertically() {
  GameState& state = gameState;
  if (!InTurnWindow(state.playerOffsetX)) {
    return;
  }
  bool moved = false;
  if (directionKeys.down && !VerticalTurnIntoWall(+1)) {
    StepForward(state.playerOffsetY, state.playerRow, state.playerSpeed);
    moved = true;
  }
  if (directionKeys.up && !VerticalTurnIntoWall(-1)) {
    StepBack(state.playerOffsetY, state.playerRow, state.playerSpeed);
    moved = true;
  }
  if (moved) {
    SnapOffset(state.playerOffsetX, state.playerColumn);
  }
}

}  // namespace grindo
