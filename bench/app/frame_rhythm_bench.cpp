#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "app/shell/main_loop.h"
#include "app/shell/shell_layers.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_window.h"
#include "platform/window.h"

namespace grindo {

// The real main loop over the headless platform with the real clock: how
// evenly do frames start? Frames do nothing but note when they start.
namespace {

constexpr int kFrames = 600;

std::vector<std::int64_t> frameStarts;

std::int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[index];
}

void NoteFrameStart() {
  frameStarts.push_back(NowNanoseconds());
  if (static_cast<int>(frameStarts.size()) == kFrames) {
    platform::PostQuitMessage(0);
  }
}

void BM_FrameStartIntervals(benchmark::State& state) {
  ShellLayers layers = InstalledShellLayers();
  layers.renderFrame = NoteFrameStart;
  InstallShellLayers(layers);
  platform::headless::ResetWindowing();
  platform::headless::ResetClocks();
  platform::headless::UseRealClock(true);
  // The loop's period on a counter of 10^9 ticks per second.
  const double periodMs = static_cast<double>(1000000000 / 60) / 1e6;
  std::vector<double> intervals;
  std::vector<double> deviations;
  for (auto _ : state) {
    frameStarts.clear();
    frameStarts.reserve(kFrames);
    RunMainLoop();
    for (std::size_t i = 1; i < frameStarts.size(); ++i) {
      const double interval = static_cast<double>(frameStarts[i] - frameStarts[i - 1]) / 1e6;
      intervals.push_back(interval);
      deviations.push_back(interval > periodMs ? interval - periodMs : periodMs - interval);
    }
  }
  platform::headless::UseRealClock(false);
  state.counters["period_ms"] = periodMs;
  state.counters["median_interval_ms"] = Percentile(intervals, 0.5);
  state.counters["p99_deviation_ms"] = Percentile(deviations, 0.99);
  state.counters["max_deviation_ms"] = Percentile(deviations, 1.0);
}

// Ten seconds of frames per run: one run is enough.
BENCHMARK(BM_FrameStartIntervals)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace grindo

using namespace grindo;

BENCHMARK_MAIN();
