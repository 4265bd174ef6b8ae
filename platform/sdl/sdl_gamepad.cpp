/*
 * Turns SDL game-controller events into the key messages a keyboard would send. Each open
 * controller has an entry under SDL's instance id, with one slot for each source that can hold a
 * key. Buttons, stick, unplugging and focus loss all go through Hold, which counts holders across
 * the controllers before it posts. Hold also notes which direction repeats and when, and
 * RepeatHeldDirection has to be polled to post it. This state is one shared object without a lock,
 * so the calls belong on one thread.
 */
#include "platform/sdl/sdl_gamepad.h"

#include <array>
#include <map>

#include "platform/common/stick_direction.h"

namespace grindo {

namespace platform::sdl {
namespace {

using common::kFirstRepeatMilliseconds;
using common::kRepeatMilliseconds;
using common::StickKey;

// What on one controller can hold a key.
enum Source : std::size_t {
  kDpadLeft,
  kDpadRight,
  kDpadUp,
  kDpadDown,
  // The stick is one source and holds at most one key: a swing from left to up lets go of left,
  // then presses up.
  kStick,
  kButtonA,
  kButtonStart,
  kButtonBack,
  kSourceCount,
};

struct Pad {
  SDL_GameController* controller = nullptr;
  std::array<std::uintptr_t, kSourceCount> keys{};  // the key each source holds, 0 for none
  int stickX = 0;
  int stickY = 0;
};

struct Gamepads {
  std::map<SDL_JoystickID, Pad> pads;
  std::uintptr_t repeating = 0;  // the held direction that repeats, 0 for none
  std::uint64_t nextRepeat = 0;
  std::uint64_t (*clock)() = nullptr;
};

Gamepads& TheGamepads() {
  static Gamepads gamepads;
  return gamepads;
}

std::uint64_t Now() {
  const Gamepads& gamepads = TheGamepads();
  return gamepads.clock != nullptr ? gamepads.clock() : SDL_GetTicks64();
}

bool IsArrow(std::uintptr_t key) {
  // Holds only while the arrow codes are consecutive, with left the lowest and down the highest.
  return key >= kKeyLeft && key <= kKeyDown;
}

// How many sources on all controllers hold the key.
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
  // Cleared before counting, so that Holders sees only the other sources. With A and Start both on
  // the space bar, letting go of A leaves a count of 1 and posts nothing; letting go of Start then
  // gives 0 and the key-up.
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
    // A newly pressed key that is no arrow sets this to 0, so the space bar ends the repeat of an
    // arrow still held.
    gamepads.repeating = IsArrow(key) ? key : 0;
    gamepads.nextRepeat = Now() + kFirstRepeatMilliseconds;
  }
}

void AddPad(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    return;
  }
  // The added-device event carries a device index, but later events carry the instance id, so the
  // map is keyed by the latter.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  Pad& pad = TheGamepads().pads[id];
  if (pad.controller != nullptr) {
    SDL_GameControllerClose(controller);  // already open: SDL counts each opening
    return;
  }
  pad.controller = controller;
}

void LetGo(Pad& pad, KeyPoster post) {
  for (std::size_t source = 0; source < kSourceCount; ++source) {
    Hold(pad, static_cast<Source>(source), 0, post);
  }
}

// An unplugged controller lets go of everything it held.
void RemovePad(SDL_JoystickID id, KeyPoster post) {
  auto& pads = TheGamepads().pads;
  auto found = pads.find(id);
  if (found == pads.end()) {
    return;
  }
  // Has to come before the erase: Hold writes to this pad, and Holders counts the pads still in
  // the map.
  LetGo(found->second, post);
  SDL_GameControllerClose(found->second.controller);
  pads.erase(found);
}

struct ButtonSource {
  Uint8 button;
  Source source;
  std::uintptr_t key;
};

constexpr ButtonSource kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kDpadLeft, kKeyLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kDpadRight, kKeyRight},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kDpadUp, kKeyUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kDpadDown, kKeyDown},
    {SDL_CONTROLLER_BUTTON_A, kButtonA, kKeySpace},
    {SDL_CONTROLLER_BUTTON_START, kButtonStart, kKeySpace},
    {SDL_CONTROLLER_BUTTON_BACK, kButtonBack, kKeyEscape},
};

void TakeButton(const SDL_ControllerButtonEvent& event, KeyPoster post) {
  auto& pads = TheGamepads().pads;
  auto found = pads.find(event.which);
  if (found == pads.end()) {
    return;
  }
  for (const ButtonSource& mapped : kButtons) {
    if (mapped.button == event.button) {
      Hold(found->second, mapped.source, event.state == SDL_PRESSED ? mapped.key : 0, post);
    }
  }
}

void TakeAxis(const SDL_ControllerAxisEvent& event, KeyPoster post) {
  auto& pads = TheGamepads().pads;
  auto found = pads.find(event.which);
  if (found == pads.end()) {
    return;
  }
  Pad& pad = found->second;
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    pad.stickX = event.value;
  } else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) {
    pad.stickY = event.value;
  } else {
    return;
  }
  // An axis event brings one axis, so the other comes from the pad's memory. If the answer is the
  // key already held, Hold returns without posting.
  Hold(pad, kStick, StickKey(pad.stickX, pad.stickY, pad.keys[kStick]), post);
}

}  // namespace

void StartGamepads() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // without it there are no gamepads, only keys
  }
}

bool TakeGamepadEvent(const SDL_Event& event, KeyPoster post) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      AddPad(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      RemovePad(event.cdevice.which, post);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      TakeButton(event.cbutton, post);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      TakeAxis(event.caxis, post);
      return true;
    default:
      return false;
  }
}

void ReleaseGamepadKeys(KeyPoster post) {
  for (auto& [id, pad] : TheGamepads().pads) {
    LetGo(pad, post);
  }
}

void RepeatHeldDirection(KeyPoster post) {
  Gamepads& gamepads = TheGamepads();
  if (gamepads.repeating == 0) {
    return;
  }
  const std::uint64_t now = Now();
  if (now < gamepads.nextRepeat) {
    return;
  }
  post(MessageId::KeyDown, gamepads.repeating, 1 | kKeyRepeatFlag);
  // A late poll gets one repeat, not a burst of the missed ones.
  gamepads.nextRepeat += kRepeatMilliseconds;
  // With a repeat due at 1250 and a step of 33 ms, a poll at 1255 sets 1283. If the next poll
  // comes at 1400, 1316 is already past, so 1433 is set instead.
  if (gamepads.nextRepeat <= now) {
    gamepads.nextRepeat = now + kRepeatMilliseconds;
  }
}

void SetGamepadClock(std::uint64_t (*milliseconds)()) {
  TheGamepads().clock = milliseconds;
}

}  // namespace platform::sdl

}  // namespace grindo
