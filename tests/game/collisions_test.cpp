#include <gtest/gtest.h>

#include "game/game_rules.h"
#include "game/game_state.h"
#include "game/tick_steps.h"
#include "tests/game/game_test_helpers.h"
#include "tests/game/sound_recorder.h"

namespace grindo {

namespace {

using enum SoundId;

class Collisions : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameForTest();
    gameState.playing = 1;
    ParkGhostsFarAway();
  }
};

TEST_F(Collisions, TouchBoxIsStrictOnAllFourSides) {
  struct Case {
    std::int32_t x, y;
    bool touches;
  };
  // The player stands at (320, 32).
  const Case cases[] = {
      {336, 32, false}, {335, 32, true},  {304, 32, false}, {305, 32, true}, {320, 48, false},
      {320, 47, true},  {320, 16, false}, {320, 17, true},  {335, 47, true}, {305, 17, true},
      {336, 47, false}, {335, 48, false}, {320, 32, true},
  };
  for (const Case& c : cases) {
    ResetGameForTest();
    ParkGhostsFarAway();
    PlacePlayer(10, 1);
    PlaceGhost(1, c.x, c.y);
    gameState.powerTimer = 10;  // a touch eats the ghost, which shows it
    CollidePlayerWithGhosts();
    EXPECT_EQ(gameState.ghostEaten[1], c.touches ? 1 : 0) << c.x << "," << c.y;
  }
}

TEST_F(Collisions, GhostTouchedInPowerModeIsEatenOnce) {
  PlacePlayer(10, 1);
  PlaceGhost(0, 320, 32);
  gameState.powerTimer = 10;
  CollidePlayerWithGhosts();
  EXPECT_EQ(gameState.ghostEaten[0], 1);
  EXPECT_EQ(gameState.score, 25u);
  EXPECT_EQ(RecordedSoundCalls(), std::vector<SoundCall>{EffectCall(Tutb)});

  // Touched again while eaten, in and out of power mode: nothing happens.
  for (std::int32_t timer : {10, 0}) {
    ClearSoundCalls();
    gameState.powerTimer = timer;
    CollidePlayerWithGhosts();
    EXPECT_EQ(gameState.score, 25u);
    EXPECT_EQ(gameState.lives, 3);
    EXPECT_TRUE(RecordedSoundCalls().empty());
  }
}

TEST_F(Collisions, TwoGhostsInOneTickAreBothEatenInOrder) {
  PlacePlayer(10, 1);
  PlaceGhost(1, 330, 32);
  PlaceGhost(3, 310, 40);
  gameState.powerTimer = 10;
  CollidePlayerWithGhosts();
  EXPECT_EQ(gameState.ghostEaten, (std::array<std::uint8_t, 4>{0, 1, 0, 1}));
  EXPECT_EQ(gameState.score, 50u);
  EXPECT_EQ(RecordedSoundCalls(), (std::vector<SoundCall>{EffectCall(Tutb), EffectCall(Tutb)}));
}

// The ghost waits between decisions and the player stands still, so the
// touch comes from the ghost's own step.
void ArrangeTouchInTheNextTick(std::int32_t powerTimer) {
  PlacePlayer(10, 1);
  maze[1][10] = CellValue(CellKind::Empty);
  PlaceGhost(0, 337, 32, -1, 0);  // one step left brings it to 336: no touch yet
  PlaceGhost(1, 338, 32, -1, 0);  // ... and this one to 337, no touch either
  PlaceGhost(2, 336, 32, -1, 0);  // to 335: touches
  gameState.ghostPhase = 5;
  gameState.powerTimer = powerTimer;
}

TEST_F(Collisions, PowerRunningOutInThisTickNoLongerProtects) {
  ArrangeTouchInTheNextTick(1);
  TickGame();
  EXPECT_EQ(gameState.powerTimer, 0);
  EXPECT_EQ(gameState.lives, 2);
  EXPECT_EQ(gameState.ghostEaten[2], 0);

  ResetGameForTest();
  gameState.playing = 1;
  ParkGhostsFarAway();
  ArrangeTouchInTheNextTick(2);
  TickGame();
  EXPECT_EQ(gameState.powerTimer, 1);
  EXPECT_EQ(gameState.lives, 3);
  EXPECT_EQ(gameState.ghostEaten[2], 1);
}

TEST_F(Collisions, LostLifeResetsFiguresInOrderAndKeepsEatenFlags) {
  gameState.ghostEaten = {0, 0, 1, 0};
  PlaceGhost(2, 32 * 16, 32 * 5, 0, 1);
  ArrangeTouchInTheNextTick(0);
  PlaceGhost(2, 32 * 16, 32 * 5, 0, 1);  // eaten, elsewhere
  PlaceGhost(3, 336, 32, -1, 0);         // the one that touches
  gameState.ghostPhase = 7;
  directionKeys = {};
  TickGame();
  EXPECT_EQ(gameState.lives, 2);
  EXPECT_EQ(gameState.playerColumn, 10);
  EXPECT_EQ(gameState.playerRow, 1);
  EXPECT_EQ(gameState.ghostPhase, 0);
  EXPECT_EQ(gameState.playing, 1);
  // Ghost 2 is back at its start heading left, but stays eaten and unseen.
  EXPECT_EQ(gameState.ghostX[2], 320);
  EXPECT_EQ(gameState.ghostY[2], 256);
  EXPECT_EQ(gameState.ghostDx[2], -1);
  EXPECT_EQ(gameState.ghostEaten, (std::array<std::uint8_t, 4>{0, 0, 1, 0}));
  EXPECT_EQ(RecordedSoundCalls(), std::vector<SoundCall>{EffectCall(Tuta)});
}

TEST_F(Collisions, LastLifeEndsTheGameAndTheScoreWaitsForTheTitleFrame) {
  ArrangeTouchInTheNextTick(0);
  gameState.lives = 0;
  gameState.score = 77;
  gameState.record = 50;
  TickGame();
  EXPECT_EQ(gameState.lives, -1);
  EXPECT_EQ(gameState.playing, 0);
  EXPECT_EQ(gameState.score, 77u);
  EXPECT_EQ(gameState.record, 50u);
  EXPECT_EQ(RecordedSoundCalls(), (std::vector<SoundCall>{EffectCall(Tuta), MusicPlayCall()}));
  PrepareNewGame();
  EXPECT_EQ(gameState.record, 77u);
  EXPECT_EQ(gameState.lives, 3);
}

// Three spare lives and the one in play: the first three losses go on
// playing, the fourth ends the game, and only it restarts the music.
TEST_F(Collisions, TheGameEndsWithTheFourthLostLife) {
  const struct {
    std::int32_t lives;
    std::uint8_t playing;
    bool musicRestarts;
  } afterLoss[] = {{2, 1, false}, {1, 1, false}, {0, 1, false}, {-1, 0, true}};
  for (const auto& expected : afterLoss) {
    SCOPED_TRACE(expected.lives);
    ClearSoundCalls();
    ArrangeTouchInTheNextTick(0);
    TickGame();
    EXPECT_EQ(gameState.lives, expected.lives);
    EXPECT_EQ(gameState.playing, expected.playing);
    std::vector<SoundCall> sounds = {EffectCall(Tuta)};
    if (expected.musicRestarts) {
      sounds.push_back(MusicPlayCall());
    }
    EXPECT_EQ(RecordedSoundCalls(), sounds);
  }
}

// The life is lost first and the level cleared after it, even when the game
// has just ended.
TEST_F(Collisions, LastDotAndLastLifeInOneTick) {
  ArrangeTouchInTheNextTick(0);
  EatWholeMaze();
  maze[1][10] = CellValue(CellKind::Dot);
  gameState.dotsLeft = 1;
  gameState.lives = 0;
  TickGame();
  EXPECT_EQ(RecordedSoundCalls(), (std::vector<SoundCall>{EffectCall(Drip), EffectCall(Tuta),
                                                          MusicPlayCall(), TempoCall(210)}));
  EXPECT_EQ(gameState.playing, 0);
  EXPECT_EQ(gameState.lives, -1);
  EXPECT_EQ(gameState.level, 1);
  EXPECT_EQ(gameState.dotsLeft, 145);
  EXPECT_EQ(gameState.score, 1u);
}

TEST_F(Collisions, AtMostOneLifeIsLostPerTick) {
  PlacePlayer(10, 1);
  for (int g = 0; g < kGhostCount; ++g) {
    PlaceGhost(g, 320, 32);
  }
  CollidePlayerWithGhosts();
  EXPECT_EQ(gameState.lives, 2);
  EXPECT_EQ(RecordedSoundCalls(), std::vector<SoundCall>{EffectCall(Tuta)});
}

}  // namespace

}  // namespace grindo
