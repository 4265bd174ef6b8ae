#pragma once

#include <cstdint>

// The grid the page's frame clock is read on. The counter runs at a million
// ticks a second, but a reading is the number of the grid cell the time
// falls in, times the cell's width, one game period and one tick (16,667
// ticks): every display refresh of a 60 Hz screen falls in a cell of its
// own, so the game's rule (a frame once the reading is past the last frame's
// reading and one period, 16,666 ticks) runs exactly one frame per refresh,
// never two because one refresh came late and the next early; at 120 or
// 144 Hz it runs one frame in every cell, 60 a second. The grid keeps the
// refreshes in the middle of their cells by moving its phase toward them;
// as readings count whole cells, a move by less than half a cell changes no
// spacing between them. The program runs only in the refreshes' callbacks
// once the first has come, so from then on the clock stands at the last
// refresh's timestamp: a reading belongs to its refresh however late the
// browser ran the callback, and only the timestamps' own jitter counts
// (up to almost half a cell). After a gap (a hidden page) the reading simply
// jumps, and the game's loop starts its rhythm afresh from it.
namespace grindo::platform::web {

inline constexpr std::int64_t kTicksPerSecond = 1000000;
inline constexpr std::int64_t kGridTicks = kTicksPerSecond / 60 + 1;

class FrameGrid {
 public:
  // A display refresh began at `microseconds`: the grid moves toward it, at
  // once on the first refresh and after a gap, else by a small step, so
  // that one late refresh does not push it.
  void Refresh(std::int64_t microseconds);

  // The reading at `microseconds` (before the first refresh) or at the last
  // refresh; never below the last reading.
  std::int64_t Read(std::int64_t microseconds);

 private:
  std::int64_t phase_ = 0;  // where cell 0 starts
  std::int64_t lastReading_ = 0;
  std::int64_t lastRefresh_ = 0;
  bool refreshed_ = false;
};

}  // namespace grindo::platform::web
