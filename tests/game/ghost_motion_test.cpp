#include <gtest/gtest.h>

#include "game/game_rules.h"
#include "game/game_state.h"
#include "game/tick_steps.h"
#include "tests/game/game_test_helpers.h"
#include "tests/game/sound_recorder.h"

namespace grindo {

namespace {

class GhostMotion : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameForTest(); }
};

// The generator's state after n draws from start-up, stepped on its own.
std::uint32_t StateAfterDraws(int n) {
  std::uint32_t state = 1;
  for (int i = 0; i < n; ++i) {
    state = state * 214013u + 2531011u;
  }
  return state;
}

// Undoes one step of the generator: 214013 is odd, so it has an inverse
// modulo 2^32 (each Newton step doubles the bits that are right).
std::uint32_t StateBeforeLastDraw(std::uint32_t state) {
  std::uint32_t inverse = 214013u;
  for (int i = 0; i < 5; ++i) {
    inverse *= 2u - 214013u * inverse;
  }
  return (state - 2531011u) * inverse;
}

struct Heading {
  std::int32_t x, y, dx, dy;
  bool operator==(const Heading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Heading& h) {
  return out << "at (" << h.x << "," << h.y << ") heading (" << h.dx << "," << h.dy << ")";
}

Heading GhostHeading(int ghost) {
  return {gameState.ghostX[ghost], gameState.ghostY[ghost], gameState.ghostDx[ghost],
          gameState.ghostDy[ghost]};
}

void StartGame() {
  PrepareNewGame();
  gameState.playing = 1;
}

// Ghost 1 turns down and back to the right, ghost 2 up, down and back to the
// left: all four keep their start headings and move one pixel.
TEST_F(GhostMotion, FirstDecisionOfAGameDrawsSixteenNumbers) {
  StartGame();
  TickGame();
  EXPECT_EQ(randomState, StateAfterDraws(16));
  EXPECT_EQ(GhostHeading(0), (Heading{288, 225, 0, 1}));
  EXPECT_EQ(GhostHeading(1), (Heading{321, 224, 1, 0}));
  EXPECT_EQ(GhostHeading(2), (Heading{319, 256, -1, 0}));
  EXPECT_EQ(GhostHeading(3), (Heading{288, 255, 0, -1}));
  EXPECT_EQ(gameState.ghostPhase, 1);
}

// Whatever the player does in the first 33 ticks, the second decision finds
// ghost 0 facing a Wall and draws 158 numbers.
TEST_F(GhostMotion, SecondDecisionIsTheSameWhateverThePlayerDoes) {
  const char inputs[] = {'.', 'L', 'R', 'D', 'U'};
  for (char held : inputs) {
    ResetGameForTest();
    StartGame();
    for (int tick = 0; tick < 32; ++tick) {
      HoldOnly(held);
      TickGame();
    }
    EXPECT_EQ(randomState, StateAfterDraws(16)) << held;
    EXPECT_EQ(gameState.ghostPhase, 0);
    EXPECT_EQ(GhostHeading(0), (Heading{288, 256, 0, 1})) << "on (9, 8) facing (9, 9)";
    TickGame();
    EXPECT_EQ(randomState, StateAfterDraws(16 + 158)) << held;
    EXPECT_EQ(GhostHeading(0), (Heading{287, 256, -1, 0})) << held;
    EXPECT_EQ(GhostHeading(1), (Heading{353, 224, 1, 0})) << held;
    EXPECT_EQ(GhostHeading(2), (Heading{287, 256, -1, 0})) << held;
    EXPECT_EQ(GhostHeading(3), (Heading{289, 224, 1, 0})) << held;
  }
}

TEST_F(GhostMotion, PhaseCyclesOnceACellAtBothSpeeds) {
  struct Case {
    std::int32_t speed;
    std::int32_t lastPhase;
  };
  const Case cases[] = {{1, 31}, {2, 15}};
  for (const Case& c : cases) {
    ResetGameForTest();
    StartGame();
    gameState.ghostSpeed = c.speed;
    for (int tick = 0; tick < 3000; ++tick) {
      if (gameState.ghostPhase == 0) {
        for (int g = 0; g < kGhostCount; ++g) {
          ASSERT_EQ(gameState.ghostX[g] % 32, 0) << "tick " << tick;
          ASSERT_EQ(gameState.ghostY[g] % 32, 0) << "tick " << tick;
        }
      }
      TickGame();
      ASSERT_LE(gameState.ghostPhase, c.lastPhase);
      for (int g = 0; g < kGhostCount; ++g) {
        ASSERT_EQ(gameState.ghostX[g] % c.speed, 0);
        ASSERT_EQ(gameState.ghostY[g] % c.speed, 0);
      }
      if (!gameState.playing) {
        StartGame();
        gameState.ghostSpeed = c.speed;
      }
    }
  }
}

TEST_F(GhostMotion, EatenGhostsDrawTheSameNumbersAndRespawnAtTheirStart) {
  StartGame();
  TickGame();
  const std::uint32_t plain = randomState;
  ResetGameForTest();
  StartGame();
  gameState.ghostEaten = {1, 1, 1, 1};
  TickGame();
  EXPECT_EQ(randomState, plain);  // the eaten flags change no draw

  // Odds of 1 bring every eaten ghost back at its start, already moved one step.
  ResetGameForTest();
  StartGame();
  for (int g = 0; g < kGhostCount; ++g) {
    PlaceGhost(g, 32 * 1, 32 * 7, 0, 1);
  }
  gameState.ghostEaten = {0, 1, 1, 0};
  gameState.respawnOdds = 1;
  TickGame();
  EXPECT_EQ(gameState.ghostEaten, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(GhostHeading(1), (Heading{321, 224, 1, 0}));
  EXPECT_EQ(GhostHeading(2), (Heading{319, 256, -1, 0}));
  EXPECT_EQ(gameState.ghostX[0], 32);  // active ghosts stay where they are
  EXPECT_EQ(gameState.ghostX[3], 32);
}

TEST_F(GhostMotion, RespawnWaitsForAHitOfItsOdds) {
  StartGame();
  gameState.ghostEaten = {0, 0, 1, 0};
  // Only decisions draw; ghost 2 stays eaten until its draw hits 1 in 100.
  // Its draw is the third of the four respawn draws that end a decision.
  int ticks = 0;
  int missedDraws = 0;
  while (gameState.ghostEaten[2] == 1 && ticks < 100000) {
    const bool deciding = gameState.ghostPhase == 0;
    const std::uint32_t before = randomState;
    TickGame();
    ++ticks;
    if (deciding) {
      const std::uint32_t ghost2Draw = (StateBeforeLastDraw(randomState) >> 16) & 32767u;
      ASSERT_EQ(gameState.ghostEaten[2], ghost2Draw % 100 == 0 ? 0 : 1) << "tick " << ticks;
      missedDraws += gameState.ghostEaten[2];
    } else {
      ASSERT_EQ(randomState, before);
      ASSERT_EQ(gameState.ghostEaten[2], 1);
    }
    if (!gameState.playing) {
      break;
    }
  }
  EXPECT_EQ(gameState.ghostEaten[2], 0);
  EXPECT_GT(missedDraws, 0) << "the draws go on while the ghost stays eaten";
  EXPECT_EQ(gameState.ghostX[2], 319);
  EXPECT_EQ(gameState.ghostY[2], 256);
}

}  // namespace

}  // namespace grindo
