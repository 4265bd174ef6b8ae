#include <SDL.h>

#include "platform/clock.h"

namespace grindo {

namespace platform {

std::int64_t CounterFrequency() {
  return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
}

std::int64_t CounterValue() {
  return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
}

// SDL's 32-bit millisecond count, which wraps after 2^32 ms like the
// system's own.
std::uint32_t MillisecondsSinceStart() {
  return SDL_GetTicks();
}

}  // namespace platform

}  // namespace grindo
