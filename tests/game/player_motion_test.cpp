/*
 * Checks the player's half of the tick: walking, stopping at Walls, turning near cell boundaries,
 * eating, and the power timer. Tables of cases go through one runner, which resets the game,
 * places the player, holds one arrow and compares the position and the arrow's flag after some
 * ticks. Other tests set up the state themselves and call either the player steps alone or the
 * whole TickGame, where the ghosts move as well and are kept far away.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/game_rules.h"
#include "game/game_state.h"
#include "game/tick_steps.h"
#include "tests/game/game_test_helpers.h"
#include "tests/game/sound_recorder.h"

namespace grindo {

namespace {

using enum SoundId;

class PlayerMotion : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameForTest();
    ParkGhostsFarAway();
  }
};

// Steps 1 to 4 of the tick: the player's half alone.
void RunPlayerSteps(int ticks) {
  // The order matters: eating is tested before the moves, so a cell reached in one tick is eaten
  // in the next. Ghosts and collisions are not run, so a case may last hundreds of ticks without a
  // life being lost.
  for (int i = 0; i < ticks; ++i) {
    CountPowerTimerDown();
    TestWallsAndEat();
    MovePlayerHorizontally();
    MovePlayerVertically();
  }
}

// A cell is 32 pixels wide, and the offsets count pixels right and down from the cell the player
// is in. They do not go negative: one step of 2 to the left from column 10 is pixel 318, written
// as column 9 with offset 30.
struct Position {
  std::int32_t column, row, offsetX, offsetY;
  bool operator==(const Position&) const = default;
};

// Lets a failed EXPECT_EQ print readable positions.
std::ostream& operator<<(std::ostream& out, const Position& p) {
  return out << "(" << p.column << "," << p.row << " +" << p.offsetX << ",+" << p.offsetY << ")";
}

Position PlayerPosition() {
  return {gameState.playerColumn, gameState.playerRow, gameState.playerOffsetX,
          gameState.playerOffsetY};
}

// Mirrors HoldOnly; any letter other than R, L and D reads the up flag.
bool FlagOf(char arrow) {
  switch (arrow) {
    case 'R':
      return directionKeys.right;
    case 'L':
      return directionKeys.left;
    case 'D':
      return directionKeys.down;
    default:
      return directionKeys.up;
  }
}

// One row of a table: from start, hold one arrow for the given ticks. flagStillSet tells two ways
// of standing still apart: a Wall met at a cell boundary clears the flag, while a turn that is
// refused or comes too far from a boundary leaves it set.
struct MotionCase {
  const char* name;
  std::int32_t speed;
  Position start;
  char held;
  int ticks;
  Position expected;
  bool flagStillSet;
};

void RunMotionCases(const MotionCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const MotionCase& c = cases[i];
    // Brings back the Dots and the flags that the case before used up. The speed goes back to its
    // start value too, so it must be set after this.
    ResetGameForTest();
    gameState.playerSpeed = c.speed;
    PlacePlayer(c.start.column, c.start.row, c.start.offsetX, c.start.offsetY);
    HoldOnly(c.held);
    RunPlayerSteps(c.ticks);
    EXPECT_EQ(PlayerPosition(), c.expected) << c.name;
    EXPECT_EQ(FlagOf(c.held), c.flagStillSet) << c.name;
  }
}

TEST_F(PlayerMotion, MovesCrossesCellsAndStopsAtWalls) {
  // At speed 2 a cell takes 16 ticks. At speed 3 it takes 11, because 32 is no multiple of 3: to
  // the right ten steps reach 30 and a short one of 2 pixels ends at 0 of the next cell; to the
  // left the short step comes first, from 0 to 30. The 40 and 300 ticks are more than the way to
  // the Wall needs, so the player must also stay there.
  const MotionCase cases[] = {
      {"right, one tick", 2, {10, 1, 0, 0}, 'R', 1, {10, 1, 2, 0}, true},
      {"right, one cell in 16 ticks", 2, {10, 1, 0, 0}, 'R', 16, {11, 1, 0, 0}, true},
      {"left wraps into the cell before", 2, {10, 1, 0, 0}, 'L', 1, {9, 1, 30, 0}, true},
      {"left, one cell in 16 ticks", 2, {10, 1, 0, 0}, 'L', 16, {9, 1, 0, 0}, true},
      {"down, one cell in 16 ticks", 2, {1, 1, 0, 0}, 'D', 16, {1, 2, 0, 0}, true},
      {"up, one cell in 16 ticks", 2, {1, 3, 0, 0}, 'U', 16, {1, 2, 0, 0}, true},
      {"speed 3 right, 30 to 0 is 2 pixels", 3, {10, 1, 27, 0}, 'R', 2, {11, 1, 0, 0}, true},
      {"speed 3 right, one cell in 11 ticks", 3, {10, 1, 0, 0}, 'R', 11, {11, 1, 0, 0}, true},
      {"speed 3 left wraps to 30 too", 3, {10, 1, 0, 0}, 'L', 1, {9, 1, 30, 0}, true},
      {"speed 3 left, one cell in 11 ticks", 3, {10, 1, 0, 0}, 'L', 11, {9, 1, 0, 0}, true},
      {"speed 3 down, one cell in 11 ticks", 3, {1, 1, 0, 0}, 'D', 11, {1, 2, 0, 0}, true},
      {"speed 3 up wraps to 30", 3, {1, 3, 0, 0}, 'U', 1, {1, 2, 0, 30}, true},
      {"up into the border is cleared", 2, {10, 1, 0, 0}, 'U', 1, {10, 1, 0, 0}, false},
      {"right stops at the wall", 2, {17, 1, 0, 0}, 'R', 40, {18, 1, 0, 0}, false},
      {"speed 3 left stops at the wall", 3, {3, 3, 0, 0}, 'L', 40, {1, 3, 0, 0}, false},
      {"down stops at the wall", 2, {1, 1, 0, 0}, 'D', 300, {1, 13, 0, 0}, false},
      {"reverses at once mid-cell", 2, {10, 1, 12, 0}, 'L', 1, {10, 1, 10, 0}, true},
      {"perpendicular mid-cell stands still", 2, {10, 1, 12, 0}, 'D', 20, {10, 1, 12, 0}, true},
      {"perpendicular mid-column stands still", 2, {1, 1, 0, 14}, 'R', 5, {1, 1, 0, 14}, true},
  };
  RunMotionCases(cases, std::size(cases));
}

// Turning inside a window: the first move along the new axis snaps the old
// offset onto the nearer boundary in the same tick.
TEST_F(PlayerMotion, TurnsInsideTheWindowsSnapOntoTheNearerBoundary) {
  // Down from column 4 with offset 30 is pixel 158, nearer to 160 than to 128, so the player lands
  // in column 5 with offset X 0 and has already moved 2 pixels down. Offsets 2, 3 and 30 turn; 4
  // and 27 do not, and there the player stands still with the flag set.
  const MotionCase cases[] = {
      {"down from offset X 30 lands in the next column",
       2,
       {4, 1, 30, 0},
       'D',
       1,
       {5, 1, 0, 2},
       true},
      {"down from offset X 2 stays in the column", 2, {5, 1, 2, 0}, 'D', 1, {5, 1, 0, 2}, true},
      {"right from offset Y 30 lands in the next row",
       2,
       {1, 2, 0, 30},
       'R',
       1,
       {1, 3, 2, 0},
       true},
      {"right from offset Y 2 stays in the row", 2, {1, 1, 0, 2}, 'R', 1, {1, 1, 2, 0}, true},
      {"left from offset Y 30 wraps into the next row's cell before",
       2,
       {3, 7, 0, 30},
       'L',
       1,
       {2, 8, 30, 0},
       true},
      {"speed 3 down from offset X 3", 3, {5, 1, 3, 0}, 'D', 1, {5, 1, 0, 3}, true},
      {"speed 3 down from offset X 30", 3, {4, 1, 30, 0}, 'D', 1, {5, 1, 0, 3}, true},
      {"offset 4 is outside the window", 2, {5, 1, 4, 0}, 'D', 1, {5, 1, 4, 0}, true},
      {"offset 27 is outside the window", 3, {4, 1, 27, 0}, 'D', 1, {4, 1, 27, 0}, true},
  };
  RunMotionCases(cases, std::size(cases));
}

// A turn inside a window is refused when the cell it leads into, next to the
// cell it snaps to, is a Wall: that flag's motion does not happen, the flag
// stays set, nothing else changes.
TEST_F(PlayerMotion, TurnsInsideTheWindowsTowardAWallAreRefused) {
  // The Wall test must use the row or column snapped to, not the one the player is still counted
  // in. At (1, 1) with offset Y 30 a turn right snaps to row 2, so (2, 2) decides and refuses it,
  // although (2, 1) is free.
  const MotionCase cases[] = {
      // Column 1 between rows 1 and 2: (2, 1) is free, (2, 2) and column 0 are Walls.
      {"left at offset Y 2 into the border", 2, {1, 1, 0, 2}, 'L', 1, {1, 1, 0, 2}, true},
      {"right at offset Y 30 leads into (2, 2)", 2, {1, 1, 0, 30}, 'R', 1, {1, 1, 0, 30}, true},
      {"right at offset Y 2 from row 2 leads into (2, 2)",
       2,
       {1, 2, 0, 2},
       'R',
       1,
       {1, 2, 0, 2},
       true},
      {"left at offset Y 28 into the border", 2, {1, 2, 0, 28}, 'L', 1, {1, 2, 0, 28}, true},
      // Row 1 between columns 4 and 5: (5, 2) is free, (4, 2), (6, 2) and row 0 are Walls.
      {"down at offset X 2 leads into (4, 2)", 2, {4, 1, 2, 0}, 'D', 1, {4, 1, 2, 0}, true},
      {"down at offset X 30 leads into (6, 2)", 2, {5, 1, 30, 0}, 'D', 1, {5, 1, 30, 0}, true},
      {"up at offset X 2 into the border", 2, {4, 1, 2, 0}, 'U', 1, {4, 1, 2, 0}, true},
      {"up at offset X 30 into the border", 2, {4, 1, 30, 0}, 'U', 1, {4, 1, 30, 0}, true},
      {"speed 3 down at offset X 3", 3, {4, 1, 3, 0}, 'D', 1, {4, 1, 3, 0}, true},
      {"speed 3 up at offset X 30", 3, {4, 1, 30, 0}, 'U', 1, {4, 1, 30, 0}, true},
      {"speed 3 left at offset Y 3", 3, {1, 1, 0, 3}, 'L', 1, {1, 1, 0, 3}, true},
      {"refused for as long as it is held", 2, {1, 1, 0, 30}, 'R', 10, {1, 1, 0, 30}, true},
  };
  RunMotionCases(cases, std::size(cases));
}

// Compares the whole state, so a snap without the move, or a Dot eaten on the way, would show. The
// timer is the one field that changes, from 5 to 4, as its countdown does not depend on moving.
TEST_F(PlayerMotion, RefusedTurnChangesNothingElse) {
  PlacePlayer(1, 1, 0, 30);
  HoldOnly('R');
  gameState.powerTimer = 5;
  const GameState before = gameState;
  const Maze mazeBefore = maze;
  RunPlayerSteps(1);
  GameState expected = before;
  expected.powerTimer = 4;
  EXPECT_TRUE(StateFields(gameState) == StateFields(expected));
  EXPECT_EQ(maze, mazeBefore);
  EXPECT_TRUE(RecordedSoundCalls().empty());
}

TEST_F(PlayerMotion, FirstTickEatsTheStartDotWithoutMoving) {
  PrepareNewGame();
  ClearSoundCalls();
  TickGame();
  EXPECT_EQ(PlayerPosition(), (Position{10, 1, 0, 0}));
  EXPECT_EQ(gameState.score, 1u);
  EXPECT_EQ(gameState.dotsLeft, 144);
  EXPECT_EQ(maze[1][10], CellValue(CellKind::Empty));
  EXPECT_EQ(RecordedSoundCalls(), std::vector<SoundCall>{EffectCall(Drip)});
}

// The first tick clears the start cell, and 16 steps of 2 pixels then bring the player exactly
// onto (9, 1). Eating was tested before the last step, so that Dot is still there until one more
// tick.
TEST_F(PlayerMotion, DotIsEatenTheTickAfterArriving) {
  RunPlayerSteps(1);  // the start dot
  HoldOnly('L');
  RunPlayerSteps(16);
  EXPECT_EQ(PlayerPosition(), (Position{9, 1, 0, 0}));
  EXPECT_EQ(maze[1][9], CellValue(CellKind::Dot));
  EXPECT_EQ(gameState.score, 1u);
  RunPlayerSteps(1);
  EXPECT_EQ(maze[1][9], CellValue(CellKind::Empty));
  EXPECT_EQ(gameState.score, 2u);
  EXPECT_EQ(gameState.dotsLeft, 143);
  EXPECT_EQ(RecordedSoundCallCount(), 2);
}

// The first tick turns the cell Empty, so the other 49 find nothing to eat.
TEST_F(PlayerMotion, StandingStillEatsOnce) {
  RunPlayerSteps(50);
  EXPECT_EQ(gameState.score, 1u);
  EXPECT_EQ(RecordedSoundCalls(), std::vector<SoundCall>{EffectCall(Drip)});
}

TEST_F(PlayerMotion, CookieGivesFivePointsAndSetsThePowerTimer) {
  struct Case {
    std::int32_t timerBefore;
    std::int32_t duration;
  };
  // The timer is set again, never added to.
  const Case cases[] = {{0, 1000}, {300, 1000}, {999, 1000}, {5, 500}};
  for (const Case& c : cases) {
    ResetGameForTest();
    PlacePlayer(1, 1);
    gameState.powerTimer = c.timerBefore;
    gameState.powerDuration = c.duration;
    RunPlayerSteps(1);
    EXPECT_EQ(gameState.powerTimer, c.duration) << c.timerBefore;
    EXPECT_EQ(gameState.score, 5u);
    EXPECT_EQ(gameState.dotsLeft, 145);
    EXPECT_EQ(maze[1][1], CellValue(CellKind::Empty));
    EXPECT_EQ(RecordedSoundCalls(), std::vector<SoundCall>{EffectCall(Thunder)});
  }
}

// With a cookie eaten in tick t the collision step sees power mode in ticks
// t to t + duration - 1, and none in tick t + duration.
TEST_F(PlayerMotion, PowerModeLastsExactlyItsDuration) {
  PlacePlayer(1, 1);
  gameState.powerDuration = 20;
  RunPlayerSteps(1);  // tick t
  EXPECT_EQ(gameState.powerTimer, 20);
  // After tick t+k the timer is 20 - k, so it is 1 after t+19 and reaches 0 in t+20.
  for (int tick = 1; tick < 20; ++tick) {
    RunPlayerSteps(1);
    EXPECT_GT(gameState.powerTimer, 0) << "tick t+" << tick;
  }
  RunPlayerSteps(1);
  EXPECT_EQ(gameState.powerTimer, 0);
  // At 0 the countdown stops and does not go on to -1.
  RunPlayerSteps(1);
  EXPECT_EQ(gameState.powerTimer, 0);
}

// The whole tick counts the timer down before the player eats: a cookie's
// tick ends with the full duration, and the collisions of the ticks t to
// t + duration - 1 see power mode (the timer 0 only after the last of them).
TEST_F(PlayerMotion, TheTickCountsThePowerTimerDownBeforeTheCookieIsEaten) {
  PlacePlayer(1, 1);
  directionKeys = {};
  gameState.powerDuration = 20;
  // A rest of earlier power: it counts down to 6 and is then replaced by 20. Counting after eating
  // would end this tick with 19.
  gameState.powerTimer = 7;
  TickGame();  // tick t
  EXPECT_EQ(gameState.powerTimer, 20);
  for (int tick = 1; tick < 20; ++tick) {
    TickGame();
  }
  EXPECT_EQ(gameState.powerTimer, 1) << "tick t+19";
  TickGame();
  EXPECT_EQ(gameState.powerTimer, 0) << "tick t+20";
}

}  // namespace

}  // namespace grindo
