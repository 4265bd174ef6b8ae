#pragma once

#include <cstdint>

namespace grindo {

// How a controller's left stick and its held directions become arrow keys,
// the same on the desktop and in the page.
namespace platform::common {

// A held direction repeats after this long, then at this period, as a held
// key does.
inline constexpr std::uint64_t kFirstRepeatMilliseconds = 250;
inline constexpr std::uint64_t kRepeatMilliseconds = 33;

// The arrow key the stick at (x, y) holds (0 for none; y grows downwards),
// given the one it held so far.
std::uintptr_t StickKey(int x, int y, std::uintptr_t held);

}  // namespace platform::common

}  // namespace grindo
