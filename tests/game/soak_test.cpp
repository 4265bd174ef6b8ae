/*
 * Plays 400000 frames of generated input through the game rules and checks the shared gameState
 * and maze after each tick. A frame takes at most one message, from the steering bot or from the
 * dice, then either prepares a new game on the title or runs one tick. The dice start from a fixed
 * number, so a failure comes back at the same frame, which the assertions print.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "game/game_rules.h"
#include "game/game_state.h"
#include "tests/game/game_test_helpers.h"
#include "tests/game/sound_recorder.h"
#include "tests/game/steering_bot.h"

namespace grindo {

namespace {

// The input's own generator, apart from the game's randomState.
class InputDice {
 public:
  // Sides must not be zero. The low eight bits are dropped because, in a generator that wraps at
  // 2^32, they repeat after at most 256 draws.
  std::uint32_t Roll(std::uint32_t sides) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % sides;
  }

 private:
  std::uint32_t state_ = 2024;
};

// What the window procedure does with a message.
void Deliver(char message) {
  HoldOnly(message);
  if (message == 'S') {
    gameState.playing = 1;
  }
}

char RandomMessage(InputDice& dice) {
  const char arrows[] = {'L', 'R', 'U', 'D'};
  // Of 1000 rolls about 70 give an arrow, 10 an 'x', 2 an 'S' and 918 nothing.
  const std::uint32_t roll = dice.Roll(1000);
  if (roll < 70) {
    return arrows[dice.Roll(4)];
  }
  if (roll < 80) {
    return 'x';
  }
  return roll < 82 ? 'S' : 0;
}

void ExpectInvariants(long long frame) {
  const GameState& s = gameState;
  ASSERT_GE(s.playerColumn, 1) << frame;
  ASSERT_LE(s.playerColumn, 18) << frame;
  ASSERT_GE(s.playerRow, 1) << frame;
  ASSERT_LE(s.playerRow, 13) << frame;
  ASSERT_NE(maze[s.playerRow][s.playerColumn], CellValue(CellKind::Wall)) << frame;
  for (std::int32_t offset : {s.playerOffsetX, s.playerOffsetY}) {
    ASSERT_GE(offset, 0) << frame;
    ASSERT_LE(offset, 31) << frame;
    ASSERT_EQ(offset % s.playerSpeed, 0) << frame;
  }
  ASSERT_TRUE(s.playerOffsetX == 0 || s.playerOffsetY == 0) << frame;
  ASSERT_EQ(s.dotsLeft, CountCells(CellKind::Dot)) << frame;
  ASSERT_GE(s.level, 0) << frame;
  ASSERT_LE(s.level, 4) << frame;
  for (int g = 0; g < kGhostCount; ++g) {
    ASSERT_EQ(std::abs(s.ghostDx[g]) + std::abs(s.ghostDy[g]), 1) << frame;
    const int left = s.ghostX[g] / 32, top = s.ghostY[g] / 32;
    // A ghost is 32 pixels wide, so its far edge is at +31: x = 40 touches columns 1 and 2, x = 32
    // only column 1. While it is off the grid on one axis at most, two opposite corners find both
    // cells.
    const int right = (s.ghostX[g] + 31) / 32, bottom = (s.ghostY[g] + 31) / 32;
    ASSERT_NE(maze[top][left], CellValue(CellKind::Wall)) << "ghost " << g << " frame " << frame;
    ASSERT_NE(maze[bottom][right], CellValue(CellKind::Wall))
        << "ghost " << g << " frame " << frame;
  }
}

void ExpectGhostsOnCells(long long frame) {
  for (int g = 0; g < kGhostCount; ++g) {
    ASSERT_EQ(gameState.ghostX[g] % 32, 0) << "ghost " << g << " frame " << frame;
    ASSERT_EQ(gameState.ghostY[g] % 32, 0) << "ghost " << g << " frame " << frame;
  }
}

// Frames of pseudo-random input over many games: title frames, space presses,
// random arrows, and half of the games steered by the bot so that levels are
// cleared and the fast speeds are played too.
TEST(Soak, InvariantsHoldEveryTickOverManyGames) {
  ResetGameForTest();
  InputDice dice;
  constexpr long long kFrames = 400000;
  int games = 0;
  int highestLevel = 0;
  bool steered = false;
  for (long long frame = 0; frame < kFrames; ++frame) {
    ClearSoundCalls();
    if (gameState.playing == 0) {
      if (dice.Roll(20) == 0) {
        Deliver('S');
        ++games;
        steered = dice.Roll(2) == 0;
      }
    } else {
      steered = steered && dice.Roll(30000) != 0;  // the bot tires now and then
      const char bot = steered ? ChooseArrow(BotGoal::EatDots) : 0;
      const char message = bot != 0 ? bot : RandomMessage(dice);
      // In a steered game the bot's arrow passes at once, while a random message passes one time
      // in 50, roughly once in 600 frames when the bot is silent.
      if (message != 0 && (!steered || message == bot || dice.Roll(50) == 0)) {
        Deliver(message);
      }
    }
    // Tested again because an 'S' just delivered starts play, and then this same frame ticks.
    if (gameState.playing == 0) {
      PrepareNewGame();
      continue;
    }
    if (gameState.ghostPhase == 0) {
      ExpectGhostsOnCells(frame);
    }
    TickGame();
    ExpectInvariants(frame);
    // A fatal assertion leaves only the helper it is in, so the loop has to stop itself.
    if (HasFatalFailure()) {
      return;
    }
    highestLevel = std::max(highestLevel, gameState.level);
  }
  EXPECT_GT(games, 25);
  EXPECT_EQ(highestLevel, 4) << "the soak never reached the fast levels";
}

}  // namespace

}  // namespace grindo
