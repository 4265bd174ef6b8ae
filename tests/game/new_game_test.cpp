/*
 * Checks the start maze and the functions that put the game back to its start: PrepareNewGame for
 * everything a new game needs, and RefillMaze, ResetPlayer and ResetGhosts for single parts. The
 * usual pattern is to copy the start values, spoil the global state, call one of these functions
 * and compare. What must survive a reset is checked as closely as what must change, because lost
 * lives and cleared levels keep different parts of the state.
 */
#include <gtest/gtest.h>

#include <queue>
#include <utility>

#include "game/game_rules.h"
#include "game/game_state.h"
#include "tests/game/game_test_helpers.h"
#include "tests/game/sound_recorder.h"

namespace grindo {

namespace {

class NewGame : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameForTest(); }
};

// Cookies and eaten cells count as free too. There is no range check, so column and row must lie
// within the maze, border included.
bool IsFree(int column, int row) {
  return maze[row][column] != CellValue(CellKind::Wall);
}

// Adds up four bools, giving 0 to 4. The cell must be an inner one, or a neighbour would lie
// outside the array.
int FreeNeighbours(int column, int row) {
  return IsFree(column + 1, row) + IsFree(column - 1, row) + IsFree(column, row + 1) +
         IsFree(column, row - 1);
}

// The rules rely on these facts of the figure: a typo in it breaks them.
TEST_F(NewGame, StartMazeHasTheCountsAndShapeTheRulesRelyOn) {
  // The four counts add up to 300, the 20 by 15 cells of the maze, so no cell holds any other
  // value.
  EXPECT_EQ(CountCells(CellKind::Wall), 151);
  EXPECT_EQ(CountCells(CellKind::Dot), 145);
  EXPECT_EQ(CountCells(CellKind::Cookie), 4);
  EXPECT_EQ(CountCells(CellKind::Empty), 0);
  for (int i = 0; i < kMazeColumns; ++i) {
    EXPECT_EQ(maze[0][i], CellValue(CellKind::Wall));
    EXPECT_EQ(maze[14][i], CellValue(CellKind::Wall));
  }
  for (int i = 0; i < kMazeRows; ++i) {
    EXPECT_EQ(maze[i][0], CellValue(CellKind::Wall));
    EXPECT_EQ(maze[i][19], CellValue(CellKind::Wall));
  }
  int byNeighbours[5] = {};
  // The border is left out because its cells lack a neighbour on one side. The counts below add up
  // to 149, the 145 Dots and 4 Cookies.
  for (int row = 1; row < 14; ++row) {
    for (int column = 1; column < 19; ++column) {
      if (IsFree(column, row)) {
        ++byNeighbours[FreeNeighbours(column, row)];
      }
    }
  }
  EXPECT_EQ(byNeighbours[0] + byNeighbours[1], 0) << "a dead end";
  EXPECT_EQ(byNeighbours[2], 120);
  EXPECT_EQ(byNeighbours[3], 24);
  EXPECT_EQ(byNeighbours[4], 5);
  EXPECT_EQ(maze[1][1], CellValue(CellKind::Cookie));
  EXPECT_EQ(maze[13][1], CellValue(CellKind::Cookie));
  EXPECT_EQ(maze[1][18], CellValue(CellKind::Cookie));
  EXPECT_EQ(maze[13][18], CellValue(CellKind::Cookie));
}

// A flood fill from the player's start cell. A separate region would hold Dots that the player
// could never reach, and the level could not be cleared.
TEST_F(NewGame, FreeCellsFormOneRegion) {
  bool seen[kMazeRows][kMazeColumns] = {};
  std::queue<std::pair<int, int>> open;
  open.push({10, 1});
  // Cells are marked when they are queued, not when they are taken out, so a cell reached from two
  // sides is still counted once.
  seen[1][10] = true;
  int reached = 0;
  while (!open.empty()) {
    auto [column, row] = open.front();
    open.pop();
    ++reached;
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : steps) {
      const int c = column + step[0];
      const int r = row + step[1];
      // The border of Walls keeps c and r in range: the fill never goes on from a border cell, so
      // it looks at most one step beyond the inner cells.
      if (IsFree(c, r) && !seen[r][c]) {
        seen[r][c] = true;
        open.push({c, r});
      }
    }
  }
  EXPECT_EQ(reached, 149);
}

TEST_F(NewGame, PrepareNewGameResetsAPlayedState) {
  const Maze startMaze = maze;
  // Fields not set again below stay zero, so a start value such as speed 2 or odds 100 must really
  // be written by PrepareNewGame.
  gameState = {};  // everything zero, as no start value is
  EatWholeMaze();
  gameState.playing = 1;
  gameState.playerColumn = 3;
  gameState.playerOffsetX = 12;
  gameState.ghostEaten = {1, 1, 0, 1};
  gameState.animCounter = 7;
  gameState.playerPose = 6;
  // Higher than the record of 0, so it must become the record before the score is cleared.
  gameState.score = 40;
  gameState.level = 4;
  gameState.powerTimer = 77;
  gameState.ghostPhase = 9;
  gameState.lives = -1;
  directionKeys.left = 1;
  randomState = 12345;

  PrepareNewGame();

  const GameState& s = gameState;
  EXPECT_EQ(s.playerColumn, 10);
  EXPECT_EQ(s.playerRow, 1);
  EXPECT_EQ(s.playerOffsetX, 0);
  EXPECT_EQ(s.playerOffsetY, 0);
  EXPECT_EQ(s.playerSpeed, 2);
  EXPECT_EQ(s.animCounter, 0);
  EXPECT_EQ(s.playerPose, 1);
  EXPECT_EQ(s.ghostX, (std::array<std::int32_t, 4>{288, 320, 320, 288}));
  EXPECT_EQ(s.ghostY, (std::array<std::int32_t, 4>{224, 224, 256, 256}));
  EXPECT_EQ(s.ghostDx, (std::array<std::int32_t, 4>{0, 1, -1, 0}));
  EXPECT_EQ(s.ghostDy, (std::array<std::int32_t, 4>{1, 0, 0, -1}));
  EXPECT_EQ(s.ghostEaten, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(s.ghostPhase, 0);
  EXPECT_EQ(s.powerTimer, 0);
  EXPECT_EQ(s.score, 0u);
  EXPECT_EQ(s.record, 40u);
  EXPECT_EQ(s.ghostSpeed, 1);
  EXPECT_EQ(s.respawnOdds, 100);
  EXPECT_EQ(s.powerDuration, 1000);
  EXPECT_EQ(s.lives, 3);
  EXPECT_EQ(s.level, 0);
  EXPECT_EQ(s.dotsLeft, 145);
  EXPECT_EQ(maze, startMaze);
  // Left alone: playing, the keys and the random generator.
  EXPECT_EQ(s.playing, 1);
  EXPECT_EQ(directionKeys.left, 1);
  EXPECT_EQ(randomState, 12345u);
  EXPECT_EQ(RecordedSoundCalls(), std::vector<SoundCall>{TempoCall(180)});
}

// The start-up record is the state a title frame prepares, with playing and
// record 0: a game started at once plays like any later one.
TEST_F(NewGame, StartUpRecordIsWhatATitleFrameLeaves) {
  const GameState startUp = gameState;
  const Maze startUpMaze = maze;
  EXPECT_EQ(startUp.playing, 0);
  EXPECT_EQ(startUp.record, 0u);
  EXPECT_EQ(randomState, 1u);
  EXPECT_EQ(
      (std::array{directionKeys.right, directionKeys.left, directionKeys.down, directionKeys.up}),
      (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  // The zeroed state has score 0, playing 0 and record 0, so PrepareNewGame has no record to
  // raise, and all other fields must match the start-up values.
  gameState = {};
  PrepareNewGame();
  EXPECT_TRUE(StateFields(gameState) == StateFields(startUp));
  EXPECT_EQ(maze, startUpMaze);
}

TEST_F(NewGame, RepeatedTitleFramesGiveTheSameStateAndRaiseTheRecordOnce) {
  // The first call moves 70 into the record and clears the score; later calls compare 0 with 70
  // and change nothing.
  gameState.score = 70;
  PrepareNewGame();
  const GameState first = gameState;
  const Maze firstMaze = maze;
  EXPECT_EQ(first.record, 70u);
  for (int frame = 0; frame < 5; ++frame) {
    PrepareNewGame();
    EXPECT_TRUE(StateFields(gameState) == StateFields(first));
    EXPECT_EQ(maze, firstMaze);
  }
  // One tempo call for each of the six PrepareNewGame calls, and no other sound.
  EXPECT_EQ(RecordedSoundCalls(), std::vector<SoundCall>(6, TempoCall(180)));
}

TEST_F(NewGame, RecordTakesOnlyAHigherScore) {
  struct Case {
    std::uint32_t record;
    std::uint32_t score;
    std::uint32_t expected;
  };
  // The last case tells unsigned from signed: as a signed 32-bit number 4000000000 would be
  // negative and lose to 5.
  const Case cases[] = {
      {0, 0, 0},
      {0, 1, 1},
      {50, 50, 50},
      {50, 49, 50},
      {50, 51, 51},
      {3000000000u, 2999999999u, 3000000000u},  // unsigned comparison
      {5, 4000000000u, 4000000000u},
  };
  for (const Case& c : cases) {
    gameState.record = c.record;
    gameState.score = c.score;
    PrepareNewGame();
    EXPECT_EQ(gameState.record, c.expected) << c.record << " vs " << c.score;
    EXPECT_EQ(gameState.score, 0u);
  }
}

TEST_F(NewGame, RefillRestoresTheStartFigureWhateverWasEaten) {
  const Maze startMaze = maze;
  EatWholeMaze();
  gameState.dotsLeft = 0;
  RefillMaze();
  EXPECT_EQ(maze, startMaze);
  EXPECT_EQ(gameState.dotsLeft, 145);

  // An eaten cookie comes back as a Cookie, a lone eaten Dot as a Dot.
  maze[13][18] = CellValue(CellKind::Empty);
  // dotsLeft is already 145 here, so 145 after the second refill shows that the counter is set and
  // not added to.
  maze[5][8] = CellValue(CellKind::Empty);
  RefillMaze();
  EXPECT_EQ(maze, startMaze);
  EXPECT_EQ(gameState.dotsLeft, 145);
}

TEST_F(NewGame, ResetPiecesTouchOnlyTheirOwnFields) {
  gameState.playerSpeed = 3;
  gameState.playerPose = 5;
  directionKeys.down = 1;
  PlacePlayer(4, 9, 0, 14);
  ResetPlayer();
  EXPECT_EQ(gameState.playerColumn, 10);
  EXPECT_EQ(gameState.playerRow, 1);
  EXPECT_EQ(gameState.playerOffsetX, 0);
  EXPECT_EQ(gameState.playerOffsetY, 0);
  EXPECT_EQ(gameState.playerSpeed, 3);
  EXPECT_EQ(gameState.playerPose, 5);
  EXPECT_EQ(directionKeys.down, 1);

  // ResetGhosts must not revive an eaten ghost: a lost life sends the ghosts back to their starts
  // but leaves the eaten ones eaten. A new game or a cleared level clears the flags separately.
  gameState.ghostEaten = {0, 0, 1, 0};
  PlaceGhost(2, 64, 64, 0, 1);
  ResetGhosts();
  EXPECT_EQ(gameState.ghostX[2], 320);
  EXPECT_EQ(gameState.ghostY[2], 256);
  EXPECT_EQ(gameState.ghostDx[2], -1);
  EXPECT_EQ(gameState.ghostDy[2], 0);
  EXPECT_EQ(gameState.ghostEaten[2], 1);
}

}  // namespace

}  // namespace grindo
