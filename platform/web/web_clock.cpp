/*
 * Turns display refresh times into the game's counter: NoteRefresh moves one shared grid and
 * CounterValue reads it, so a refresh has to be noted before its frame reads the counter.
 */
#include "platform/web/web_clock.h"

#include <emscripten.h>

#include "platform/clock.h"
#include "platform/web/frame_grid.h"

namespace grindo {

namespace platform::web {
namespace {

FrameGrid& TheGrid() {
  static FrameGrid grid;
  return grid;
}

// Cuts off the fraction of a microsecond: 16.6667 ms gives 16666.
std::int64_t Microseconds(double milliseconds) {
  return static_cast<std::int64_t>(milliseconds * 1000.0);
}

}  // namespace

void NoteRefresh(double milliseconds) {
  TheGrid().Refresh(Microseconds(milliseconds));
}

}  // namespace platform::web

namespace platform {

std::int64_t CounterFrequency() {
  return web::kTicksPerSecond;
}

std::int64_t CounterValue() {
  return web::TheGrid().Read(web::Microseconds(emscripten_get_now()));
}

// Bypasses the grid, so it advances even within a refresh. The 64-bit step makes it wrap after
// 2^32 ms, about 49.7 days; casting so large a double directly would be undefined.
std::uint32_t MillisecondsSinceStart() {
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(emscripten_get_now()));
}

}  // namespace platform

}  // namespace grindo
