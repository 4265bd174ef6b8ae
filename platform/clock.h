#pragma once

#include <cstdint>

namespace grindo {

// The two clocks a frame rhythm can run on.
namespace platform {

// Ticks per second of the high-resolution counter; 0 when there is no counter.
std::int64_t CounterFrequency();

// The counter's current value.
std::int64_t CounterValue();

// Milliseconds since the system started; wraps after 2^32 ms.
std::uint32_t MillisecondsSinceStart();

}  // namespace platform

}  // namespace grindo
