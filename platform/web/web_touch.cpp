/*
 * Keeps one finger's drag as a stick position between refreshes. The touch events update the
 * static Finger, and ReadTouchPad turns it into a pad state, so taps must wait there until read.
 */
#include "platform/web/web_touch.h"

#include <algorithm>
#include <cmath>

#include "platform/common/stick_direction.h"

namespace grindo {

namespace platform::web {
namespace {

constexpr double kFullDeflection = 32767.0;

struct Finger {
  bool down = false;
  bool steered = false;  // the drag once left the dead zone
  bool tapDue = false;
  double fromX = 0;  // the point the drag is measured from
  double fromY = 0;
  int stickX = 0;
  int stickY = 0;
};

Finger& TheFinger() {
  static Finger finger;
  return finger;
}

// Half the reach, 16 pixels, gives 16383.5, rounded to 16384.
int Deflection(double distance) {
  return static_cast<int>(std::lround(distance / kTouchReach * kFullDeflection));
}

}  // namespace

void TouchDown(double x, double y) {
  Finger& finger = TheFinger();
  finger = Finger{};
  finger.down = true;
  finger.fromX = x;
  finger.fromY = y;
}

void TouchMove(double x, double y) {
  Finger& finger = TheFinger();
  if (!finger.down) {
    return;
  }
  double dx = x - finger.fromX;
  double dy = y - finger.fromY;
  const double distance = std::hypot(dx, dy);
  // From 0 to 40 pixels right, the scale is 0.8: dx becomes 32 and the starting point moves to 8.
  // Coming back to 30 then gives 22.
  if (distance > kTouchReach) {
    const double scale = kTouchReach / distance;
    dx *= scale;
    dy *= scale;
    finger.fromX = x - dx;
    finger.fromY = y - dy;
  }
  finger.stickX = std::clamp(Deflection(dx), -32768, 32767);
  finger.stickY = std::clamp(Deflection(dy), -32768, 32767);
  if (common::StickKey(finger.stickX, finger.stickY, 0) != 0) {
    finger.steered = true;
  }
}

void TouchUp(bool tapIsSpace) {
  Finger& finger = TheFinger();
  if (!finger.down) {
    return;
  }
  // Worked out before the reset below clears steered.
  const bool tap = !finger.steered && tapIsSpace;
  finger = Finger{};
  finger.tapDue = tap;
}

int ReadTouchPad(GrindoPadState& pad) {
  Finger& finger = TheFinger();
  if (!finger.down && !finger.tapDue) {
    return 0;
  }
  constexpr std::int32_t kButtonA = 1 << 0;
  pad = GrindoPadState{kTouchPadId, finger.tapDue ? kButtonA : 0, finger.stickX, finger.stickY};
  // The next read answers 0 unless a finger is down again, and the missing pad makes TakePads
  // release the key.
  finger.tapDue = false;
  return 1;
}

}  // namespace platform::web

}  // namespace grindo
