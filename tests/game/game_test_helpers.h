#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "game/game_state_fields.h"

namespace grindo {

// Small shared helpers for arranging a state in a test.

inline void PlacePlayer(std::int32_t column, std::int32_t row, std::int32_t offsetX = 0,
                        std::int32_t offsetY = 0) {
  gameState.playerColumn = column;
  gameState.playerRow = row;
  gameState.playerOffsetX = offsetX;
  gameState.playerOffsetY = offsetY;
}

inline void PlaceGhost(int ghost, std::int32_t x, std::int32_t y, std::int32_t dx = 1,
                       std::int32_t dy = 0) {
  gameState.ghostX[ghost] = x;
  gameState.ghostY[ghost] = y;
  gameState.ghostDx[ghost] = dx;
  gameState.ghostDy[ghost] = dy;
}

// Puts every ghost in the bottom-right corridor, far from the player's start.
inline void ParkGhostsFarAway() {
  for (int ghost = 0; ghost < kGhostCount; ++ghost) {
    PlaceGhost(ghost, 32 * 14, 32 * 13);
  }
}

inline void HoldOnly(char arrow) {
  directionKeys = {};
  directionKeys.right = arrow == 'R';
  directionKeys.left = arrow == 'L';
  directionKeys.down = arrow == 'D';
  directionKeys.up = arrow == 'U';
}

inline int CountCells(CellKind kind) {
  int count = 0;
  for (const auto& cells : maze) {
    for (std::int32_t cell : cells) {
      count += CellIs(cell, kind);
    }
  }
  return count;
}

// Empties every Dot and Cookie of the maze, leaving dotsLeft to the caller.
inline void EatWholeMaze() {
  for (auto& cells : maze) {
    for (std::int32_t& cell : cells) {
      if (!CellIs(cell, CellKind::Wall)) {
        cell = CellValue(CellKind::Empty);
      }
    }
  }
}

// Every field, for comparing whole states (padding bytes differ in memcmp).
inline auto StateFields(const GameState& s) {
  return TieGameStateFields(s);
}

}  // namespace grindo
