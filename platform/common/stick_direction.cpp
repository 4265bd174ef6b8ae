#include "platform/common/stick_direction.h"

#include <cstdlib>

#include "platform/window.h"

namespace grindo {

namespace platform::common {
namespace {

// The left stick presses a direction past the dead zone and lets it go only
// below a smaller deflection, so that a stick held near the edge does not
// flutter; it turns to the other axis only when that one leads clearly.
constexpr int kStickPress = 8000;
constexpr int kStickRelease = 6000;
constexpr int kStickTurnMargin = 4000;

int Along(std::uintptr_t key, int x, int y) {
  switch (key) {
    case kKeyLeft:
      return -x;
    case kKeyRight:
      return x;
    case kKeyUp:
      return -y;
    case kKeyDown:
      return y;
    default:
      return 0;
  }
}

}  // namespace

std::uintptr_t StickKey(int x, int y, std::uintptr_t held) {
  const std::uintptr_t leading =
      std::abs(x) >= std::abs(y) ? (x < 0 ? kKeyLeft : kKeyRight) : (y < 0 ? kKeyUp : kKeyDown);
  const int lead = Along(leading, x, y);
  if (held != 0 && Along(held, x, y) >= kStickRelease) {
    const bool turns =
        leading != held && lead >= kStickPress && lead - Along(held, x, y) > kStickTurnMargin;
    return turns ? leading : held;
  }
  return lead >= kStickPress ? leading : 0;
}

}  // namespace platform::common

}  // namespace grindo
