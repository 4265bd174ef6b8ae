/*
 * Picks the hero's next arrow by searching the maze outward from the hero's cell. ChooseArrow
 * marks the goal's target cells, then runs a breadth-first search that keeps clear of active
 * ghosts, shrinking the margin until a path opens. It only reads the shared gameState, maze and
 * directionKeys, so the caller must deliver the arrow itself.
 */
#include "tests/game/steering_bot.h"

#include <array>
#include <cstdlib>

#include "game/game_state.h"

namespace grindo {

namespace {

struct Step {
  int dc, dr;
  char arrow;
};
// The order settles ties: of targets equally far away, one reached by starting right wins, then
// left, down and up.
constexpr Step kSteps[4] = {{1, 0, 'R'}, {-1, 0, 'L'}, {0, 1, 'D'}, {0, -1, 'U'}};

using CellFlags = std::array<std::array<bool, kMazeColumns>, kMazeRows>;

// Checks no bounds, so the search relies on walls closing the maze on every side.
bool IsFree(int column, int row) {
  return maze[row][column] != CellValue(CellKind::Wall);
}

bool GhostIsActive(int ghost) {
  return gameState.ghostEaten[ghost] == 0;
}

// The cells a ghost covers, and the one it heads into, grown by radius.
void MarkGhostDanger(CellFlags& danger, int ghost, int radius) {
  const int x = gameState.ghostX[ghost];
  const int y = gameState.ghostY[ghost];
  const int cells[3][2] = {{x / 32, y / 32},
                           {(x + 31) / 32, (y + 31) / 32},
                           {x / 32 + gameState.ghostDx[ghost], y / 32 + gameState.ghostDy[ghost]}};
  for (const auto& cell : cells) {
    for (int r = 0; r < kMazeRows; ++r) {
      for (int c = 0; c < kMazeColumns; ++c) {
        // Distance is counted in steps along rows and columns: radius 0 marks just the cell,
        // radius 1 its four neighbours too. Scanning the whole maze keeps the writes in range even
        // if the cell headed into lies outside.
        if (std::abs(c - cell[0]) + std::abs(r - cell[1]) <= radius) {
          danger[r][c] = true;
        }
      }
    }
  }
}

bool PowerLasts() {
  return gameState.powerTimer > 90;
}

CellFlags Targets(BotGoal goal) {
  CellFlags targets{};
  const bool hunting = goal == BotGoal::MeetGhosts || (goal == BotGoal::HuntGhosts && PowerLasts());
  for (int g = 0; g < kGhostCount; ++g) {
    // MeetGhosts accepts eaten ghosts as well. For HuntGhosts with every ghost eaten, no cell is
    // marked and the search finds nothing.
    if (hunting && (GhostIsActive(g) || goal == BotGoal::MeetGhosts)) {
      targets[gameState.ghostY[g] / 32][gameState.ghostX[g] / 32] = true;
    }
  }
  if (hunting) {
    return targets;
  }
  for (int r = 0; r < kMazeRows; ++r) {
    for (int c = 0; c < kMazeColumns; ++c) {
      const std::int32_t cell = maze[r][c];
      targets[r][c] = goal == BotGoal::HuntGhosts ? cell == CellValue(CellKind::Cookie)
                                                  : (cell == CellValue(CellKind::Dot) ||
                                                     cell == CellValue(CellKind::Cookie));
    }
  }
  return targets;
}

// Breadth-first search from the hero's cell; returns the first step's arrow.
char FirstStepToTarget(const CellFlags& targets, const CellFlags& danger) {
  // Holds for each reached cell the arrow that began its path, and doubles as the visited mark: 0
  // is unseen, '*' the start. A cell is queued once at most, so open cannot overflow.
  std::array<std::array<char, kMazeColumns>, kMazeRows> firstArrow{};
  std::array<int, kMazeColumns * kMazeRows> open{};
  int head = 0;
  int tail = 0;
  const int start = gameState.playerRow * kMazeColumns + gameState.playerColumn;
  open[tail++] = start;
  firstArrow[gameState.playerRow][gameState.playerColumn] = '*';
  while (head < tail) {
    const int column = open[head] % kMazeColumns;
    const int row = open[head] / kMazeColumns;
    ++head;
    const char arrow = firstArrow[row][column];
    if (arrow != '*' && targets[row][column]) {
      return arrow;
    }
    for (const Step& step : kSteps) {
      const int c = column + step.dc;
      const int r = row + step.dr;
      if (IsFree(c, r) && firstArrow[r][c] == 0 && !danger[r][c]) {
        firstArrow[r][c] = arrow == '*' ? step.arrow : arrow;
        open[tail++] = r * kMazeColumns + c;
      }
    }
  }
  return 0;
}

bool AlreadyHeld(char arrow) {
  const DirectionKeys& k = directionKeys;
  return (arrow == 'R' && k.right) || (arrow == 'L' && k.left) || (arrow == 'D' && k.down) ||
         (arrow == 'U' && k.up);
}

}  // namespace

char ChooseArrow(BotGoal goal) {
  if (gameState.playerOffsetX != 0 || gameState.playerOffsetY != 0) {
    return 0;
  }
  const CellFlags targets = Targets(goal);
  const bool careful = goal != BotGoal::MeetGhosts && !PowerLasts();
  char arrow = 0;
  // A careful search tries radius 2, 1, 0 and then -1, which marks no danger at all; otherwise
  // only -1 is tried. A risky path is thus taken only when no wider berth leads to a target.
  for (int radius = careful ? 2 : -1; radius >= -1 && arrow == 0; --radius) {
    CellFlags danger{};
    for (int g = 0; g < kGhostCount && radius >= 0; ++g) {
      if (GhostIsActive(g)) {
        MarkGhostDanger(danger, g, radius);
      }
    }
    arrow = FirstStepToTarget(targets, danger);
  }
  return arrow != 0 && !AlreadyHeld(arrow) ? arrow : 0;
}

}  // namespace grindo
