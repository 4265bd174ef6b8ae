/*
 * Checks what changes when the last Dot goes and what carries on into the next level. Some tests
 * run a whole tick with one Dot left under the player, others set dotsLeft and call the clearing
 * step directly. The last test instead ends several games in a row to follow the record between
 * them. Maze, state, keys and recorded sounds are globals, so the fixture starts a new game before
 * each test.
 */
#include <gtest/gtest.h>

#include "game/game_rules.h"
#include "game/game_state.h"
#include "game/tick_steps.h"
#include "tests/game/game_test_helpers.h"
#include "tests/game/sound_recorder.h"

namespace grindo {

namespace {

using enum SoundId;

class LevelClear : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameForTest();
    PrepareNewGame();
    gameState.playing = 1;
    // PrepareNewGame records a tempo call of its own, which would otherwise head the lists
    // compared below.
    ClearSoundCalls();
  }
};

// Leaves one Dot, under the player, so that the next tick clears the level.
void LeaveOnlyTheDotUnderThePlayer() {
  // The clearing step goes by dotsLeft, not by the cells, so maze and counter must be set
  // together: eating this Dot takes the counter from 1 to 0.
  EatWholeMaze();
  maze[gameState.playerRow][gameState.playerColumn] = CellValue(CellKind::Dot);
  gameState.dotsLeft = 1;
}

TEST_F(LevelClear, FiveClearsInARowFollowTheLevelTable) {
  struct Row {
    std::int32_t level, playerSpeed, ghostSpeed, respawnOdds, powerDuration, tempo;
  };
  // The fifth row repeats the fourth, since level 4 is the last: a further clear stays there with
  // the same speeds, odds and tempo.
  const Row expected[] = {
      {1, 2, 1, 60, 800, 210}, {2, 2, 1, 30, 600, 240}, {3, 3, 2, 60, 800, 270},
      {4, 3, 2, 10, 500, 300}, {4, 3, 2, 10, 500, 300},
  };
  for (const Row& row : expected) {
    ClearSoundCalls();
    LeaveOnlyTheDotUnderThePlayer();
    TickGame();
    EXPECT_EQ(gameState.level, row.level);
    EXPECT_EQ(gameState.playerSpeed, row.playerSpeed) << row.level;
    EXPECT_EQ(gameState.ghostSpeed, row.ghostSpeed) << row.level;
    EXPECT_EQ(gameState.respawnOdds, row.respawnOdds) << row.level;
    EXPECT_EQ(gameState.powerDuration, row.powerDuration) << row.level;
    EXPECT_EQ(RecordedSoundCalls(),
              (std::vector<SoundCall>{EffectCall(Drip), TempoCall(row.tempo)}));
  }
}

TEST_F(LevelClear, ResetsTheBoardAndFiguresButKeepsTheGame) {
  const Maze startMaze = maze;
  PlacePlayer(5, 1, 0, 0);
  gameState.animCounter = 7;
  gameState.playerPose = 6;
  gameState.ghostEaten = {1, 0, 1, 0};
  gameState.ghostPhase = 3;
  gameState.powerTimer = 400;
  gameState.score = 321;
  gameState.record = 999;
  gameState.lives = 1;
  directionKeys = {};
  directionKeys.left = 1;
  // A value far from the start-up state, so that a draw or a reseeding during the clear would
  // show.
  randomState = 4242;
  PlaceGhost(0, 32 * 16, 32 * 11, 0, 1);
  PlaceGhost(2, 32 * 16, 32 * 11, 0, 1);
  LeaveOnlyTheDotUnderThePlayer();
  ClearLevelWhenNoDotsLeft();  // one Dot left: nothing yet
  EXPECT_EQ(gameState.level, 0);
  // Does by hand what eating the Dot would do, without a tick that would also move the figures.
  maze[1][5] = CellValue(CellKind::Empty);
  gameState.dotsLeft = 0;
  ClearLevelWhenNoDotsLeft();

  const GameState& s = gameState;
  EXPECT_EQ(s.playerColumn, 10);
  EXPECT_EQ(s.playerRow, 1);
  EXPECT_EQ(s.animCounter, 0);
  EXPECT_EQ(s.playerPose, 1);
  EXPECT_EQ(s.ghostX, (std::array<std::int32_t, 4>{288, 320, 320, 288}));
  EXPECT_EQ(s.ghostDy, (std::array<std::int32_t, 4>{1, 0, 0, -1}));
  EXPECT_EQ(s.ghostEaten, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(s.ghostPhase, 0);
  EXPECT_EQ(s.powerTimer, 0);
  EXPECT_EQ(s.dotsLeft, 145);
  EXPECT_EQ(maze, startMaze);
  EXPECT_EQ(s.score, 321u);
  EXPECT_EQ(s.record, 999u);
  EXPECT_EQ(s.lives, 1);
  EXPECT_EQ(s.playing, 1);
  EXPECT_EQ(directionKeys.left, 1);
  EXPECT_EQ(randomState, 4242u);
}

TEST_F(LevelClear, CookiesLeftOnTheBoardDoNotMatter) {
  EatWholeMaze();
  maze[13][1] = CellValue(CellKind::Cookie);
  maze[13][18] = CellValue(CellKind::Cookie);
  gameState.dotsLeft = 0;
  ClearLevelWhenNoDotsLeft();
  EXPECT_EQ(gameState.level, 1);
  EXPECT_EQ(RecordedSoundCalls(), std::vector<SoundCall>{TempoCall(210)});
}

// The record runs on over games; only a higher score raises it.
TEST_F(LevelClear, RecordIsCarriedOverFromGameToGame) {
  const std::uint32_t scores[] = {120, 80, 120, 300, 0};
  const std::uint32_t records[] = {120, 120, 120, 300, 300};
  for (std::size_t game = 0; game < std::size(scores); ++game) {
    gameState.score = scores[game];
    // With no spare life left the touch takes lives to -1, which ends the game.
    gameState.lives = 0;
    gameState.playing = 1;
    PlacePlayer(10, 1);
    PlaceGhost(0, 320, 32);
    CollidePlayerWithGhosts();  // game over
    ASSERT_EQ(gameState.playing, 0);
    PrepareNewGame();
    // The second call finds score 0 and must leave the record alone, as repeated title frames do.
    PrepareNewGame();
    EXPECT_EQ(gameState.record, records[game]) << "game " << game;
  }
}

}  // namespace

}  // namespace grindo
