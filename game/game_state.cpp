/*
 * Holds the globals that the game rules work on and builds their start values. The maze is read
 * from a drawn figure, the rest is set field by field; start-up and ResetGameState use the same
 * two builders, so both give the same state.
 */
#include "game/game_state.h"

#include <string_view>

#include "game/level_table.h"
#include "game/start_positions.h"

namespace grindo {

namespace {

// The maze as it is at start-up: '#' Wall, '.' Dot, 'o' Cookie.
constexpr std::string_view kMazeFigure[kMazeRows] = {
    "####################",  //
    "#o................o#",  //
    "#.###.#.#.##.#####.#",  //
    "#.....#.#....#.....#",  //
    "#.#.###.####.#.###.#",  //
    "#.#.#........#...#.#",  //
    "#.#.#.#.#.##.###.#.#",  //
    "#.#.#.#.#..........#",  //
    "#.....#....#.###.#.#",  //
    "#.#.#.#.##.#.#...#.#",  //
    "#.#.#.#......#.###.#",  //
    "#.#...#.##.#.#...#.#",  //
    "#.#.###.#..#.###.#.#",  //
    "#o........##......o#",  //
    "####################",  //
};

constexpr CellKind CellOfFigure(char mark) {
  switch (mark) {
    case '#':
      return CellKind::Wall;
    case 'o':
      return CellKind::Cookie;
    // Any mark but '#' and 'o' counts as a dot.
    default:
      return CellKind::Dot;
  }
}

constexpr Maze StartMaze() {
  Maze start{};
  for (int row = 0; row < kMazeRows; ++row) {
    for (int column = 0; column < kMazeColumns; ++column) {
      start[row][column] = CellValue(CellOfFigure(kMazeFigure[row][column]));
    }
  }
  return start;
}

constexpr GameState StartState() {
  GameState start{};
  start.playerColumn = kPlayerStartColumn;
  start.playerRow = kPlayerStartRow;
  TakeLevelSettings(start, 0);
  start.playerPose = 1;
  for (int ghost = 0; ghost < kGhostCount; ++ghost) {
    PutGhostOnStart(start, ghost);
  }
  // The number of '.' cells in kMazeFigure, without its four cookies. Nothing derives it, so a
  // change to the figure's dots must change it too.
  start.dotsLeft = 145;
  start.lives = 3;
  return start;
}

}  // namespace

GameState gameState = StartState();
Maze maze = StartMaze();
DirectionKeys directionKeys = {};
std::uint32_t randomState = 1;

void ResetGameState() {
  gameState = StartState();
  maze = StartMaze();
  directionKeys = {};
  // Random numbers repeat from the start after a reset.
  randomState = 1;
}

}  // namespace grindo
