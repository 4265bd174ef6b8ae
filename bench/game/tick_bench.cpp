#include <benchmark/benchmark.h>

#include <array>

#include "game/game_rules.h"
#include "game/game_state.h"
#include "tests/game/counting_new.h"
#include "tests/game/game_test_helpers.h"

namespace grindo {

// The rules' sound calls go to the silent sink the rules start with.

namespace {

// A long game with a fixed script: an arrow every 23 ticks in a cycle, a new
// game (title frame and space bar) at each game over.
void HoldArrow(int frame) {
  constexpr std::array<char, 6> kArrows = {'R', 'D', 'L', 'U', 'D', 'R'};
  HoldOnly(kArrows[(frame / 23) % kArrows.size()]);
}

void BM_TickGame(benchmark::State& state) {
  ResetGameState();
  gameState.playing = 1;
  int frame = 0;
  long long ticks = 0;
  long long allocations = 0;  // inside the rules only, not the harness
  for (auto _ : state) {
    if (frame % 23 == 0) {
      HoldArrow(frame);
    }
    const long long allocationsBefore = AllocationCount();
    if (gameState.playing == 0) {
      PrepareNewGame();
      gameState.playing = 1;
    }
    TickGame();
    allocations += AllocationCount() - allocationsBefore;
    ++ticks;
    ++frame;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(ticks);
  state.counters["allocationsPerTick"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(ticks));
  state.counters["ticksPerSecond"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickGame);

// A title frame: one pass over the grid and the resets.
void BM_PrepareNewGame(benchmark::State& state) {
  ResetGameState();
  for (auto _ : state) {
    PrepareNewGame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrepareNewGame);

}  // namespace

}  // namespace grindo

using namespace grindo;

BENCHMARK_MAIN();
