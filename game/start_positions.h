#pragma once

#include <array>
#include <cstdint>

#include "game/game_state.h"

namespace grindo {

// Where the figures start: the player's cell and the ghost start table. The
// index of a row is the ghost's identity throughout the program.

inline constexpr std::int32_t kPlayerStartColumn = 10;
inline constexpr std::int32_t kPlayerStartRow = 1;

struct GhostStart {
  std::int32_t x;
  std::int32_t y;
  std::int32_t dx;
  std::int32_t dy;
};

inline constexpr std::array<GhostStart, kGhostCount> kGhostStarts = {{
    {288, 224, 0, 1},   // ghost 0: cell (9, 7), heading down
    {320, 224, 1, 0},   // ghost 1: cell (10, 7), heading right
    {320, 256, -1, 0},  // ghost 2: cell (10, 8), heading left
    {288, 256, 0, -1},  // ghost 3: cell (9, 8), heading up
}};

// Puts one ghost on its start cell with its start heading; its eaten flag is
// left alone.
constexpr void PutGhostOnStart(GameState& state, int ghost) {
  const GhostStart& start = kGhostStarts[ghost];
  state.ghostX[ghost] = start.x;
  state.ghostY[ghost] = start.y;
  state.ghostDx[ghost] = start.dx;
  state.ghostDy[ghost] = start.dy;
}

struct CellPosition {
  std::int32_t column;
  std::int32_t row;
};

// The cookie cells, in the order in which a refill puts them back.
inline constexpr std::array<CellPosition, 4> kCookieCells = {{{1, 1}, {1, 13}, {18, 1}, {18, 13}}};

// A fresh board, as a new game and a level clear both start one: the player
// and the ghosts on their starts, the walking animation and the ghosts' eaten
// flags, decision phase and power mode cleared. A lost life resets less.
void PutFiguresOnFreshBoard();

}  // namespace grindo
