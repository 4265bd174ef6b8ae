/*
 * Turns snapshots of the pads into key messages. TakePads stores the refresh's time, feeds each
 * pad's buttons and stick to the shared ControllerKeys, lets go of pads that vanished, then runs
 * the repeat. One static Gamepads keeps the state between refreshes.
 */
#include "platform/web/web_gamepad.h"

#include <set>

#include "platform/common/controller_keys.h"
#include "platform/common/stick_direction.h"

namespace grindo {

namespace platform::web {
namespace {

using common::PadSource;
using common::StickKey;

struct Gamepads {
  std::set<int> pads;  // the controllers seen at the last refresh
  common::ControllerKeys keys;
  std::uint64_t now = 0;
};

Gamepads& TheGamepads() {
  static Gamepads gamepads;
  return gamepads;
}

// Passed to Hold and Repeat as their clock: it answers the time TakePads stored, so everything in
// one refresh sees the same time.
std::uint64_t Now() {
  return TheGamepads().now;
}

// The buttons of the browser's standard mapping that hold keys
// (common::PadButtonKey).
struct ButtonSource {
  int button;
  PadSource source;
};

constexpr ButtonSource kButtons[] = {
    {14, PadSource::kDpadLeft},  {15, PadSource::kDpadRight}, {12, PadSource::kDpadUp},
    {13, PadSource::kDpadDown},  {0, PadSource::kButtonA},    {9, PadSource::kButtonStart},
    {8, PadSource::kButtonBack},
};

void TakePad(const GrindoPadState& state, KeyPoster post) {
  common::ControllerKeys& keys = TheGamepads().keys;
  for (const ButtonSource& mapped : kButtons) {
    const bool pressed = (state.buttons & (1 << mapped.button)) != 0;
    keys.Hold(state.id, mapped.source, pressed ? common::PadButtonKey(mapped.source) : 0, Now,
              post);
  }
  // The key the stick already holds goes into the choice of the new one, so it must be read before
  // Hold replaces it.
  const std::uintptr_t held = keys.Held(state.id, PadSource::kStick);
  keys.Hold(state.id, PadSource::kStick, StickKey(state.stickX, state.stickY, held), Now, post);
}

}  // namespace

void TakePads(const GrindoPadState* pads, int count, std::uint64_t milliseconds, KeyPoster post) {
  Gamepads& gamepads = TheGamepads();
  gamepads.now = milliseconds;
  std::set<int> seen;
  for (int index = 0; index < count; ++index) {
    seen.insert(pads[index].id);
    gamepads.pads.insert(pads[index].id);
    TakePad(pads[index], post);
  }
  // Pads remembered from earlier refreshes but absent from this one release their keys; erase
  // answers the next iterator, so only the keeping branch advances.
  for (auto it = gamepads.pads.begin(); it != gamepads.pads.end();) {
    if (seen.count(*it) != 0) {
      ++it;
      continue;
    }
    gamepads.keys.LetGo(*it, post, true);  // unplugged
    it = gamepads.pads.erase(it);
  }
  gamepads.keys.Repeat(Now, post);
}

void ReleasePadKeys(KeyPoster post) {
  TheGamepads().keys.LetGoAll(post);
}

}  // namespace platform::web

}  // namespace grindo
