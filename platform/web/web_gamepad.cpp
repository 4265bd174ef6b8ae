/*
 * Turns successive readings of the game controllers into key-down and key-up messages by comparing
 * each control with the key it held at the last reading. TakePads stores the time first, takes
 * each pad's changes through Hold, lets go for pads that vanished, and repeats last, so a key
 * released in this reading no longer repeats. The state is shared by all pads, so two controls on
 * one key act as one.
 */
#include "platform/web/web_gamepad.h"

#include <array>
#include <map>

#include "platform/common/stick_direction.h"

namespace grindo {

namespace platform::web {
namespace {

using common::kFirstRepeatMilliseconds;
using common::kRepeatMilliseconds;
using common::StickKey;

enum Source : std::size_t {
  kDpadLeft,
  kDpadRight,
  kDpadUp,
  kDpadDown,
  kStick,
  kButtonA,
  kButtonStart,
  kButtonBack,
  kSourceCount,
};

struct Pad {
  std::array<std::uintptr_t, kSourceCount> keys{};  // the key each source holds, 0 for none
  bool seen = false;
};

struct Gamepads {
  std::map<int, Pad> pads;
  std::uintptr_t repeating = 0;
  std::uint64_t nextRepeat = 0;
  std::uint64_t now = 0;
};

Gamepads& TheGamepads() {
  static Gamepads gamepads;
  return gamepads;
}

bool IsArrow(std::uintptr_t key) {
  return key >= kKeyLeft && key <= kKeyDown;
}

// Counts across all pads, so the pad passed to Hold must already be in the map.
int Holders(std::uintptr_t key) {
  int holders = 0;
  for (const auto& [id, pad] : TheGamepads().pads) {
    for (std::uintptr_t held : pad.keys) {
      holders += held == key ? 1 : 0;
    }
  }
  return holders;
}

// A key goes down when its first holder presses it and up when its last lets
// go. The key last pressed is the one that repeats, as on the keyboard.
void Hold(Pad& pad, Source source, std::uintptr_t key, KeyPoster post) {
  const std::uintptr_t before = pad.keys[source];
  if (before == key) {
    return;
  }
  Gamepads& gamepads = TheGamepads();
  // Cleared before counting, so Holders sees only the other sources: with A and Start both down,
  // releasing A leaves Space at 1 and posts no key-up.
  pad.keys[source] = 0;
  if (before != 0 && Holders(before) == 0) {
    post(MessageId::KeyUp, before, 1);
    if (gamepads.repeating == before) {
      gamepads.repeating = 0;
    }
  }
  pad.keys[source] = key;
  if (key != 0 && Holders(key) == 1) {
    post(MessageId::KeyDown, key, 1);
    // Space or Escape going down ends an arrow's repeat, and it does not resume when that key is
    // let go.
    gamepads.repeating = IsArrow(key) ? key : 0;
    gamepads.nextRepeat = gamepads.now + kFirstRepeatMilliseconds;
  }
}

void LetGo(Pad& pad, KeyPoster post) {
  for (std::size_t source = 0; source < kSourceCount; ++source) {
    Hold(pad, static_cast<Source>(source), 0, post);
  }
}

// The buttons of the browser's standard mapping.
struct ButtonSource {
  int button;
  Source source;
  std::uintptr_t key;
};

constexpr ButtonSource kButtons[] = {
    {14, kDpadLeft, kKeyLeft},    {15, kDpadRight, kKeyRight}, {12, kDpadUp, kKeyUp},
    {13, kDpadDown, kKeyDown},    {0, kButtonA, kKeySpace},    {9, kButtonStart, kKeySpace},
    {8, kButtonBack, kKeyEscape},
};

void TakePad(Pad& pad, const GrindoPadState& state, KeyPoster post) {
  for (const ButtonSource& mapped : kButtons) {
    const bool pressed = (state.buttons & (1 << mapped.button)) != 0;
    Hold(pad, mapped.source, pressed ? mapped.key : 0, post);
  }
  Hold(pad, kStick, StickKey(state.stickX, state.stickY, pad.keys[kStick]), post);
}

void RepeatHeldDirection(KeyPoster post) {
  Gamepads& gamepads = TheGamepads();
  if (gamepads.repeating == 0 || gamepads.now < gamepads.nextRepeat) {
    return;
  }
  post(MessageId::KeyDown, gamepads.repeating, 1 | kKeyRepeatFlag);
  // A late poll gets one repeat, not a burst of the missed ones.
  gamepads.nextRepeat += kRepeatMilliseconds;
  // With a step of 33, due at 1000 and polled at 1010, the next is 1033; polled at 1100, 1033 has
  // passed, so it becomes 1133.
  if (gamepads.nextRepeat <= gamepads.now) {
    gamepads.nextRepeat = gamepads.now + kRepeatMilliseconds;
  }
}

}  // namespace

void TakePads(const GrindoPadState* pads, int count, std::uint64_t milliseconds, KeyPoster post) {
  Gamepads& gamepads = TheGamepads();
  gamepads.now = milliseconds;
  for (auto& [id, pad] : gamepads.pads) {
    pad.seen = false;
  }
  for (int index = 0; index < count; ++index) {
    Pad& pad = gamepads.pads[pads[index].id];
    pad.seen = true;
    TakePad(pad, pads[index], post);
  }
  for (auto it = gamepads.pads.begin(); it != gamepads.pads.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    // Must come before the erase, which would drop the held keys without their key-ups.
    LetGo(it->second, post);  // unplugged
    it = gamepads.pads.erase(it);
  }
  RepeatHeldDirection(post);
}

// The pads stay in the map, so a button still down at the next reading posts a fresh key-down.
void ReleasePadKeys(KeyPoster post) {
  for (auto& [id, pad] : TheGamepads().pads) {
    LetGo(pad, post);
  }
}

}  // namespace platform::web

}  // namespace grindo
