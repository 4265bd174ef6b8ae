/*
 * Checks that NextRandom walks one fixed sequence from the start-up state, which each test
 * restores first because randomState is a global shared between tests.
 */
#include <gtest/gtest.h>

#include "game/game_rules.h"
#include "game/game_state.h"
#include "tests/game/sound_recorder.h"

namespace grindo {

namespace {

TEST(NextRandom, FirstValuesAfterStartUp) {
  ResetGameForTest();
  const std::int32_t expected[] = {41, 18467, 6334, 26500, 19169};
  for (std::int32_t value : expected) {
    EXPECT_EQ(NextRandom(), value);
  }
  // The state pins more than the value can: 19169 is bits 16 to 30 of 3403800452, so the other
  // bits would go unchecked.
  EXPECT_EQ(randomState, 3403800452u);
}

TEST(NextRandom, LateValuesAndStates) {
  ResetGameForTest();
  struct Checkpoint {
    int draws;
    std::int32_t value;
    std::uint32_t state;
  };
  const Checkpoint checkpoints[] = {{10000, 18796, 3379307729u}, {1000000, 12679, 2978445633u}};
  // Counts across both checkpoints, so the second round draws only the 990000 values still
  // missing.
  int drawn = 0;
  for (const Checkpoint& checkpoint : checkpoints) {
    std::int32_t value = 0;
    while (drawn < checkpoint.draws) {
      value = NextRandom();
      ASSERT_GE(value, 0);
      ASSERT_LE(value, 32767);
      ++drawn;
    }
    EXPECT_EQ(value, checkpoint.value) << "draw " << checkpoint.draws;
    EXPECT_EQ(randomState, checkpoint.state) << "draw " << checkpoint.draws;
  }
}

TEST(NextRandom, NotReseededByANewGame) {
  ResetGameForTest();
  NextRandom();
  const std::uint32_t before = randomState;
  PrepareNewGame();
  EXPECT_EQ(randomState, before);
  // The first draw gave 41, so an undisturbed sequence goes on with 18467.
  EXPECT_EQ(NextRandom(), 18467);
}

}  // namespace

}  // namespace grindo
