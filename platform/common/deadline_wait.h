#pragma once

#include <cstdint>

namespace grindo {

// The precise end of a wait for a frame's deadline, shared by every backend that
// sleeps (sdl, headless).
namespace platform::common {

// The last stretch before a deadline that a wait spins through instead of
// sleeping: a sleeping thread wakes tens of microseconds late (more on a
// busy machine), a spinning one on time.
inline constexpr std::int64_t kSpinNanoseconds = 200000;
// Before that, a long sleep ends this long before the spin and a short one
// follows: a short sleep wakes closer to its time.
inline constexpr std::int64_t kFinalSleepNanoseconds = 1000000;

// Asks the kernel to wake the calling thread from its sleeps and waits on
// time, not grouped with other wake-ups. Once per thread; SleepBeforeSpin
// does it too.
void AskForPreciseWakeUps();

// Sleeps through part of `nanoseconds`: all but the spin stretch, or for a
// long time all but the final sleep and the spin stretch. Returns at once
// when that leaves nothing, so a caller that asks its clock again in a loop
// sleeps in steps and spins the last stretch.
void SleepBeforeSpin(std::int64_t nanoseconds);

}  // namespace platform::common

}  // namespace grindo
