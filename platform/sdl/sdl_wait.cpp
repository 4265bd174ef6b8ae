#include <SDL.h>

#include "platform/common/deadline_wait.h"
#include "platform/sdl/sdl_internals.h"
#include "platform/window.h"

namespace grindo {

// The low-power wait between frames: SDL's own wait for an event, woken by
// the X connection, until shortly before the deadline; then a sleep and a
// short spin, so the frame starts on time.
namespace platform {
namespace {

// SDL's wait counts whole milliseconds and may wake that much late: it
// gives way to the precise finish this long before the deadline.
constexpr std::int64_t kEventWaitMarginNanoseconds = 2000000;
constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
constexpr std::int64_t kNanosecondsPerMillisecond = 1000000;

// Nanoseconds from now until the reading passes the deadline; negative once
// it has.
std::int64_t NanosecondsLeft(DeadlineClock clock, std::int64_t deadline) {
  if (clock == DeadlineClock::Counter) {
    const auto frequency = static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
    const std::int64_t ticks = deadline - static_cast<std::int64_t>(SDL_GetPerformanceCounter());
    if (ticks < 0) {
      return -1;
    }
    return frequency == kNanosecondsPerSecond ? ticks : ticks * kNanosecondsPerSecond / frequency;
  }
  // The millisecond clock passes its deadline a whole millisecond after
  // reaching it; compared across the wrap, like the loop does.
  const std::uint32_t ahead = SDL_GetTicks() - static_cast<std::uint32_t>(deadline);
  return -std::int64_t{static_cast<std::int32_t>(ahead)} * kNanosecondsPerMillisecond;
}

}  // namespace

void WaitForMessageUntil(DeadlineClock clock, std::int64_t deadline) {
  const bool events = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  common::AskForPreciseWakeUps();
  for (;;) {
    if (sdl::MessageWaiting()) {
      return;
    }
    const std::int64_t left = NanosecondsLeft(clock, deadline);
    if (left < 0) {
      return;
    }
    if (events && left > kEventWaitMarginNanoseconds + kNanosecondsPerMillisecond) {
      // An event for the window ends the wait; it is taken by the next poll.
      const auto milliseconds =
          static_cast<int>((left - kEventWaitMarginNanoseconds) / kNanosecondsPerMillisecond);
      if (SDL_WaitEventTimeout(nullptr, milliseconds) == 1) {
        return;
      }
      continue;
    }
    // The last stretch: an event now is taken before the frame all the same.
    common::SleepBeforeSpin(left);
  }
}

}  // namespace platform

}  // namespace grindo
