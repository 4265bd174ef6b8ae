#pragma once

#include <cstdint>
#include <functional>

namespace grindo {

// Test controls of the headless clocks. By hand, the counter runs at the
// frequency set (0 = no counter) and both clocks show the values set; with the
// real clock they read the machine's monotonic clock.
namespace platform::headless {

void SetCounterFrequency(std::int64_t ticksPerSecond);
void SetCounter(std::int64_t value);
void SetMilliseconds(std::uint32_t milliseconds);

// Runs at every reading of either clock before the value is taken, so a test
// can step the clock (or post a quit) as the program reads it.
void SetClockReadHook(std::function<void()> hook);

// Counter in nanoseconds (frequency 10^9) and milliseconds from the monotonic
// clock, for measuring the real frame rhythm.
void UseRealClock(bool on);
bool UsingRealClock();

// Back to hand-set clocks: frequency 1000000, both readings 0, no hook.
void ResetClocks();

}  // namespace platform::headless

}  // namespace grindo
