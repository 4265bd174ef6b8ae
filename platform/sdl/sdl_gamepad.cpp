/*
 * Turns SDL's controller events into held keys, which a shared rule object tracks and posts
 * through the caller's poster. One static state keeps the open controllers by SDL's instance id,
 * that rule object and the clock. An added device must be opened before its button and stick
 * events count, and its removal lets go of its keys and closes it. Repeats come only while the
 * caller keeps calling RepeatHeldDirection.
 */
#include "platform/sdl/sdl_gamepad.h"

#include <map>

#include "platform/common/controller_keys.h"
#include "platform/common/stick_direction.h"

namespace grindo {

namespace platform::sdl {
namespace {

using common::PadSource;
using common::StickKey;

// An open controller and its left stick's position; the keys it holds are
// in the shared rule.
struct Pad {
  SDL_GameController* controller = nullptr;
  int stickX = 0;
  int stickY = 0;
};

struct Gamepads {
  std::map<SDL_JoystickID, Pad> pads;
  common::ControllerKeys keys;
  std::uint64_t (*clock)() = nullptr;
};

Gamepads& TheGamepads() {
  static Gamepads gamepads;
  return gamepads;
}

// Handed to the rule object as a function, so the clock is looked up at each call and a change by
// SetGamepadClock holds from the next reading.
std::uint64_t Now() {
  const Gamepads& gamepads = TheGamepads();
  return gamepads.clock != nullptr ? gamepads.clock() : SDL_GetTicks64();
}

void Hold(SDL_JoystickID id, PadSource source, std::uintptr_t key, KeyPoster post) {
  TheGamepads().keys.Hold(id, source, key, Now, post);
}

void AddPad(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    return;
  }
  // The added event carries a device index, but the later events name the controller by instance
  // id, which is known only once it is open.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // A new id gets an empty entry here, so a null controller marks a first opening. On a repeated
  // one the stored stick position is kept.
  Pad& pad = TheGamepads().pads[id];
  if (pad.controller != nullptr) {
    SDL_GameControllerClose(controller);  // already open: SDL counts each opening
    return;
  }
  pad.controller = controller;
}

// An unplugged controller lets go of everything it held.
void RemovePad(SDL_JoystickID id, KeyPoster post) {
  auto& pads = TheGamepads().pads;
  auto found = pads.find(id);
  if (found == pads.end()) {
    return;
  }
  TheGamepads().keys.LetGo(id, post, true);
  SDL_GameControllerClose(found->second.controller);
  pads.erase(found);
}

// The controller's buttons that hold keys (common::kPadButtons).
struct ButtonSource {
  Uint8 button;
  PadSource source;
};

constexpr ButtonSource kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadSource::kDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadSource::kDpadRight},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadSource::kDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadSource::kDpadDown},
    {SDL_CONTROLLER_BUTTON_A, PadSource::kButtonA},
    {SDL_CONTROLLER_BUTTON_START, PadSource::kButtonStart},
    {SDL_CONTROLLER_BUTTON_BACK, PadSource::kButtonBack},
};

void TakeButton(const SDL_ControllerButtonEvent& event, KeyPoster post) {
  auto& pads = TheGamepads().pads;
  auto found = pads.find(event.which);
  if (found == pads.end()) {
    return;
  }
  for (const ButtonSource& mapped : kButtons) {
    if (mapped.button == event.button) {
      const std::uintptr_t key = common::PadButtonKey(mapped.source);
      // Key 0 stands for nothing held: letting go of A passes 0 for kButtonA and leaves the other
      // sources alone.
      Hold(event.which, mapped.source, event.state == SDL_PRESSED ? key : 0, post);
    }
  }
}

void TakeAxis(const SDL_ControllerAxisEvent& event, KeyPoster post) {
  auto& pads = TheGamepads().pads;
  auto found = pads.find(event.which);
  if (found == pads.end()) {
    return;
  }
  // An axis event brings one coordinate only, so the other is remembered: after X 20000, a Y event
  // of -5000 is judged as (20000, -5000).
  Pad& pad = found->second;
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    pad.stickX = event.value;
  } else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) {
    pad.stickY = event.value;
  } else {
    return;
  }
  // The key the stick holds now goes into the choice of its next one, so it has to be read before
  // Hold replaces it.
  const std::uintptr_t held = TheGamepads().keys.Held(event.which, PadSource::kStick);
  Hold(event.which, PadSource::kStick, StickKey(pad.stickX, pad.stickY, held), post);
}

}  // namespace

void StartGamepads() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // without it there are no gamepads, only keys
  }
}

// True says only that the event was a controller's: an unmapped button or an unknown id gives true
// as well.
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

// The controllers stay open and their stick positions stay stored, so later events work without
// opening them again.
void ReleaseGamepadKeys(KeyPoster post) {
  TheGamepads().keys.LetGoAll(post);
}

void RepeatHeldDirection(KeyPoster post) {
  TheGamepads().keys.Repeat(Now, post);
}

void SetGamepadClock(std::uint64_t (*milliseconds)()) {
  TheGamepads().clock = milliseconds;
}

}  // namespace platform::sdl

}  // namespace grindo
