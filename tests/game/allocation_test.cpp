#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "game/game_rules.h"
#include "game/game_state.h"
#include "tests/game/game_test_helpers.h"
#include "tests/game/sound_recorder.h"

// Every allocation of this executable goes through here and is counted.
namespace {
long long allocationCount = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocationCount;
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    return block;
  }
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace {

// A scripted game: arrows in turn, a new game at each game over.
TEST(Allocation, TicksAndTitleFramesAllocateNothing) {
  ResetGameForTest();
  const long long unused = allocationCount;
  delete new int(1);
  ASSERT_EQ(allocationCount, unused + 1) << "the counting operator new is not in use";

  const char arrows[] = {'R', 'D', 'L', 'U', 'D', 'R'};
  const long long before = allocationCount;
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
  const long long allocations = allocationCount - before;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
