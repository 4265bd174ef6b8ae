#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace grindo {

// With GRINDO_STARTUP_TRACE set, each step of the start-up prints one line to
// standard error: its name, the monotonic clock and the process's CPU time
// (all threads), both in nanoseconds. bench/startup_bench.py reads them; with
// the variable unset nothing is printed.
namespace platform::startup_trace {

inline bool Enabled() {
  static const bool enabled = std::getenv("GRINDO_STARTUP_TRACE") != nullptr;
  return enabled;
}

inline long long Nanoseconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline void Mark(const char* step) {
  if (!Enabled()) {
    return;
  }
  std::fprintf(stderr, "startup-trace %s wall_ns=%lld cpu_ns=%lld\n", step,
               Nanoseconds(CLOCK_MONOTONIC), Nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
  std::fflush(stderr);
}

// Marks the step once, however often the place is passed.
inline void MarkOnce(bool& done, const char* step) {
  if (!done) {
    done = true;
    Mark(step);
  }
}

}  // namespace platform::startup_trace

}  // namespace grindo
