#pragma once

#include <cstdint>

namespace grindo {

// The clock the frame rhythm runs on, chosen once before the first pass.
struct FrameClock {
  bool useCounter = false;    // the high-resolution counter, else the millisecond clock
  std::uint32_t period = 0;   // one frame in ticks of that clock
  std::int64_t deadline = 0;  // the reading that must be passed before the next frame
};

// Picks the counter when there is one (period = frequency / 60, remainder
// dropped), else the millisecond clock (period 16); the deadline is now.
FrameClock ChooseFrameClock();

// The chosen clock's reading; a millisecond reading is widened with zeros.
std::int64_t ReadFrameClock(const FrameClock& clock);

// Whether a reading is strictly past the deadline. The millisecond clock is
// compared by the unsigned difference, so its wrap after 2^32 ms does not
// stop the frames.
bool DeadlinePassed(const FrameClock& clock, std::int64_t now);

// Drains the messages, runs a frame whenever the queue is empty and the
// deadline has passed, and returns the quit message's exit code. Between
// frames it spins, or with options.lowPower waits for the next message or
// the deadline: the same frames at the same readings either way.
int RunMainLoop();

}  // namespace grindo
