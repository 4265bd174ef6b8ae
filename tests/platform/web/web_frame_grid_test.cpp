// The browser page's frame clock against the game's own frame rule, over
// simulated display refreshes: one frame per refresh of a 60 Hz display
// whatever the jitter, 60 a second on faster displays, none made up after a
// hidden page.
#include "platform/web/frame_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace grindo {

namespace {

using platform::web::FrameGrid;
using platform::web::kGridTicks;
using platform::web::kTicksPerSecond;

// The game's period on a counter of a million ticks a second, and its rule.
constexpr std::int64_t kPeriod = kTicksPerSecond / 60;

// A deterministic spread of -1..1.
double Spread(int k) {
  const std::uint32_t h = static_cast<std::uint32_t>(k) * 2654435761u;
  return static_cast<double>(h >> 8) / static_cast<double>(1u << 23) - 1.0;
}

struct Display {
  double intervalTicks;      // between refreshes
  std::int64_t jitterTicks;  // each refresh early or late by up to this
};

// Runs the loop over `refreshes` refreshes: at each, the grid hears of the
// refresh, then the loop reads the clock a little later (the callback's
// delay) and again after the frame it ran, as the main loop does. Answers
// the frames run at each refresh.
std::vector<int> RunLoop(const Display& display, int refreshes, std::int64_t start = 1234567,
                         int gapAfter = -1, std::int64_t gapTicks = 0) {
  FrameGrid grid;
  std::int64_t deadline = grid.Read(start - 5000);  // the start-up's reading
  std::vector<int> framesAt;
  std::int64_t shift = 0;
  for (int k = 0; k < refreshes; ++k) {
    if (k == gapAfter) {
      shift += gapTicks;
    }
    const std::int64_t refresh = start + shift +
                                 static_cast<std::int64_t>(k * display.intervalTicks) +
                                 static_cast<std::int64_t>(Spread(k) * display.jitterTicks);
    grid.Refresh(refresh);
    const std::int64_t delay = 500 + static_cast<std::int64_t>((Spread(k + 7) + 1) * 1500);
    int frames = 0;
    // Two passes of the loop: the first may run the frame (about a
    // millisecond), the second must find the deadline ahead.
    for (std::int64_t at : {refresh + delay, refresh + delay + 1000}) {
      const std::int64_t now = grid.Read(at);
      if (now > deadline) {
        ++frames;
        deadline = now + kPeriod;
      }
    }
    framesAt.push_back(frames);
  }
  return framesAt;
}

int Sum(const std::vector<int>& frames, std::size_t from = 0) {
  int sum = 0;
  for (std::size_t i = from; i < frames.size(); ++i) {
    sum += frames[i];
  }
  return sum;
}

TEST(WebFrameGrid, A60HzDisplayRunsOneFramePerRefreshWhateverTheJitter) {
  const Display displays[] = {
      {16666.67, 0},   {16666.67, 2000}, {16666.67, 4000}, {16683.35, 3000},  // 59.94 Hz
      {16650.0, 3000},  // a display a little fast
  };
  for (const Display& display : displays) {
    const std::vector<int> frames = RunLoop(display, 60 * 60);
    for (std::size_t k = 1; k < frames.size(); ++k) {
      ASSERT_EQ(frames[k], 1) << "refresh " << k << " of a display refreshing every "
                              << display.intervalTicks << " ticks, jitter " << display.jitterTicks;
    }
  }
}

TEST(WebFrameGrid, FasterDisplaysStillRunSixtyFramesASecond) {
  const Display displays[] = {{kTicksPerSecond / 120.0, 1000},
                              {kTicksPerSecond / 144.0, 1000},
                              {kTicksPerSecond / 75.0, 1000}};
  for (const Display& display : displays) {
    const int refreshes = static_cast<int>(10 * kTicksPerSecond / display.intervalTicks);
    const std::vector<int> frames = RunLoop(display, refreshes);
    for (int framesAtRefresh : frames) {
      ASSERT_LE(framesAtRefresh, 1);
    }
    // Ten seconds on the grid: 600 frames less one in 16,667.
    EXPECT_NEAR(Sum(frames), 600, 2) << display.intervalTicks;
  }
}

TEST(WebFrameGrid, AfterAHiddenPageOneFrameRunsAndNoneIsMadeUp) {
  const Display display{16666.67, 2000};
  const std::vector<int> frames = RunLoop(display, 200, 1234567, 100, 30 * kTicksPerSecond);
  for (std::size_t k = 1; k < frames.size(); ++k) {
    ASSERT_EQ(frames[k], 1) << "refresh " << k;
  }
}

TEST(WebFrameGrid, ReadingsNeverGoBackAndStepByWholeCells) {
  FrameGrid grid;
  std::int64_t last = grid.Read(0);
  for (std::int64_t t = 0; t < 2 * kTicksPerSecond; t += 997) {
    if (t % 16000 < 997) {
      grid.Refresh(t - 3000 + static_cast<std::int64_t>(Spread(static_cast<int>(t)) * 4000));
    }
    const std::int64_t now = grid.Read(t);
    ASSERT_GE(now, last);
    ASSERT_EQ(now % kGridTicks, 0);
    last = now;
  }
}

}  // namespace

}  // namespace grindo
