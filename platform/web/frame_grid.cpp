#include "platform/web/frame_grid.h"

namespace grindo::platform::web {
namespace {

// A refresh this long after the last one starts the grid afresh.
constexpr std::int64_t kGapTicks = 4 * kGridTicks;
// The share of a refresh's distance from its cell's middle that one refresh
// moves the grid by: slow enough to ride out jitter, fast enough to follow a
// display whose rate is a little off 60 Hz.
constexpr std::int64_t kPhaseStepDivisor = 16;

std::int64_t FloorMod(std::int64_t value, std::int64_t modulus) {
  const std::int64_t rest = value % modulus;
  return rest < 0 ? rest + modulus : rest;
}

}  // namespace

void FrameGrid::Refresh(std::int64_t microseconds) {
  const bool atOnce = !refreshed_ || microseconds - lastRefresh_ > kGapTicks;
  // The refresh's distance from its cell's middle; moving the phase by it
  // (or a part of it) keeps the refresh in the same cell.
  const std::int64_t offset = FloorMod(microseconds - phase_, kGridTicks) - kGridTicks / 2;
  phase_ += atOnce ? offset : offset / kPhaseStepDivisor;
  lastRefresh_ = microseconds;
  refreshed_ = true;
}

std::int64_t FrameGrid::Read(std::int64_t microseconds) {
  const std::int64_t at = refreshed_ ? lastRefresh_ : microseconds;
  const std::int64_t since = at - phase_;
  const std::int64_t cell = (since - FloorMod(since, kGridTicks)) / kGridTicks;
  const std::int64_t reading = cell * kGridTicks;
  if (reading > lastReading_) {
    lastReading_ = reading;
  }
  return lastReading_;
}

}  // namespace grindo::platform::web
