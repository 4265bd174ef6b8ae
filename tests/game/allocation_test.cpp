#include <gtest/gtest.h>

#include <new>

#include "game/game_rules.h"
#include "game/game_state.h"
#include "tests/game/counting_new.h"
#include "tests/game/game_test_helpers.h"
#include "tests/game/sound_recorder.h"

namespace grindo {

namespace {

// A scripted game: arrows in turn, a new game at each game over.
TEST(Allocation, TicksAndTitleFramesAllocateNothing) {
  ResetGameForTest();
  const long long unused = AllocationCount();
  ::operator delete(::operator new(4));  // a call, not an expression: never elided
  ASSERT_EQ(AllocationCount(), unused + 1) << "the counting operator new is not in use";

  const char arrows[] = {'R', 'D', 'L', 'U', 'D', 'R'};
  const long long before = AllocationCount();
  for (int frame = 0; frame < 200000; ++frame) {
    ClearSoundCalls();
    if (frame % 23 == 0) {
      HoldOnly(arrows[(frame / 23) % 6]);
    }
    if (gameState.playing == 0) {
      PrepareNewGame();
      gameState.playing = 1;
    } else {
      TickGame();
    }
  }
  const long long allocations = AllocationCount() - before;
  EXPECT_EQ(allocations, 0);
}

}  // namespace

}  // namespace grindo
