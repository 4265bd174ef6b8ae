/*
 * Serves the program's two clocks from one shared state, which tests set by hand or switch to the
 * machine's steady clock. Each reading first asks RecordCall whether to fail, then runs the read
 * hook, and only then picks the value, so whatever the hook sets is already seen by that same
 * reading.
 */
#include "platform/headless/headless_clock.h"

#include <chrono>
#include <utility>

#include "platform/clock.h"
#include "platform/headless/faults.h"

namespace grindo {

namespace platform {
namespace headless {
namespace {

struct Clocks {
  std::int64_t frequency = 1000000;
  std::int64_t counter = 0;
  std::uint32_t milliseconds = 0;
  bool real = false;
  std::function<void()> readHook;
};

Clocks& TheClocks() {
  static Clocks clocks;
  return clocks;
}

std::chrono::steady_clock::duration SinceEpoch() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

// Reading the frequency does not come through here. A hook that itself reads the counter or the
// milliseconds is entered again, so it must have its own way to stop.
void RunReadHook() {
  if (TheClocks().readHook) {
    TheClocks().readHook();
  }
}

}  // namespace

void SetCounterFrequency(std::int64_t ticksPerSecond) {
  TheClocks().frequency = ticksPerSecond;
}
void SetCounter(std::int64_t value) {
  TheClocks().counter = value;
}
void SetMilliseconds(std::uint32_t milliseconds) {
  TheClocks().milliseconds = milliseconds;
}
void SetClockReadHook(std::function<void()> hook) {
  TheClocks().readHook = std::move(hook);
}
void UseRealClock(bool on) {
  TheClocks().real = on;
}
bool UsingRealClock() {
  return TheClocks().real;
}
void ResetClocks() {
  TheClocks() = Clocks{};
}

}  // namespace headless

using headless::RecordCall;
using headless::TheClocks;

std::int64_t CounterFrequency() {
  if (RecordCall("CounterFrequency")) {
    return 0;
  }
  // The real frequency is 10^9 because CounterValue then counts nanoseconds; the two must change
  // together.
  return TheClocks().real ? 1000000000 : TheClocks().frequency;
}

std::int64_t CounterValue() {
  if (RecordCall("CounterValue")) {
    return 0;
  }
  headless::RunReadHook();
  if (TheClocks().real) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(headless::SinceEpoch()).count();
  }
  return TheClocks().counter;
}

std::uint32_t MillisecondsSinceStart() {
  if (RecordCall("MillisecondsSinceStart")) {
    return 0;
  }
  headless::RunReadHook();
  if (TheClocks().real) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(headless::SinceEpoch());
    // Only the low 32 bits are kept, so the reading wraps to 0 after 4294967296 ms, about 49.7
    // days. Unsigned differences between two readings stay right across one wrap.
    return static_cast<std::uint32_t>(ms.count());
  }
  return TheClocks().milliseconds;
}

}  // namespace platform

}  // namespace grindo
