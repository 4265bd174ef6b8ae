#pragma once

#include <array>
#include <cstdint>

namespace grindo {

// Everything the game rules know: the maze, the one record of game state, the
// held-direction flags and the random generator's state. Plain global records,
// read and written by name by the other layers.

inline constexpr int kMazeColumns = 20;
inline constexpr int kMazeRows = 15;
inline constexpr int kCellSize = 32;
inline constexpr int kGhostCount = 4;

enum class CellKind : std::int32_t {
  Empty = 0,
  Wall = 1,
  Dot = 2,
  Cookie = 3,
};

// Addressed as maze[row][column]; a cell holds the number of its kind.
using Maze = std::array<std::array<std::int32_t, kMazeColumns>, kMazeRows>;

constexpr std::int32_t CellValue(CellKind kind) {
  return static_cast<std::int32_t>(kind);
}

constexpr bool CellIs(std::int32_t cell, CellKind kind) {
  return cell == CellValue(kind);
}

// The fields in the order of the game's record; game/game_state_fields.h lists
// them with their names.
struct GameState {
  std::int32_t playerColumn;
  std::int32_t playerRow;
  std::int32_t playerSpeed;
  std::int32_t playerPose;
  std::array<std::int32_t, kGhostCount> ghostX;
  std::array<std::int32_t, kGhostCount> ghostY;
  std::array<std::int32_t, kGhostCount> ghostDx;
  std::array<std::int32_t, kGhostCount> ghostDy;
  std::int32_t ghostSpeed;
  std::int32_t respawnOdds;
  std::int32_t powerDuration;
  std::uint8_t playing;
  std::array<std::uint8_t, kGhostCount> ghostEaten;
  std::int32_t playerOffsetX;
  std::int32_t playerOffsetY;
  std::int32_t animCounter;
  std::int32_t level;
  std::int32_t ghostPhase;
  std::int32_t powerTimer;
  std::int32_t dotsLeft;
  std::int32_t lives;
  std::uint32_t score;
  std::uint32_t record;
};

// 1 means that arrow is held; at most one is set by the window procedure.
struct DirectionKeys {
  std::uint8_t right;
  std::uint8_t left;
  std::uint8_t down;
  std::uint8_t up;
};

extern GameState gameState;
extern Maze maze;
extern DirectionKeys directionKeys;
extern std::uint32_t randomState;

// Whether the cell (column, row) is a Wall; the player and the ghosts share it.
inline bool IsWall(std::int32_t column, std::int32_t row) {
  return CellIs(maze[row][column], CellKind::Wall);
}

// Puts every record back to its start-up value (the maze as drawn, playing 0,
// record 0, keys clear, randomState 1). For tests and tools that run many
// programs' worth of games in one process.
void ResetGameState();

}  // namespace grindo
