#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/common/controller_keys.h"
#include "platform/window.h"

namespace grindo {

// Game controllers as a second keyboard: the d-pad and the left stick are the
// arrow keys, A and Start the space bar, Back the Escape key. They post the
// key-downs and key-ups the keyboard would, and a held direction repeats as
// the keyboard repeats a held key: first after 250 ms, then every 33 ms. The
// repeats are timed by the message polling, on the one thread.
namespace platform::sdl {

// Where the controllers' key messages go: the window's queue.
using KeyPoster = common::KeyPoster;

// Starts SDL's game-controller service; the controllers already plugged in
// then arrive as added devices, like those plugged in later.
void StartGamepads();

// Handles a game-controller event; false for any other event.
bool TakeGamepadEvent(const SDL_Event& event, KeyPoster post);

// Lets go of everything the controllers hold, as SDL lets go of the held keys
// when the window loses the keyboard: a controller's presses do not reach a
// window without it, its releases do.
void ReleaseGamepadKeys(KeyPoster post);

// Posts the held direction's next repeat once its time has come.
void RepeatHeldDirection(KeyPoster post);

// The millisecond clock the repeats are timed by: SDL's, unless a test hands
// another (null gives SDL's back).
void SetGamepadClock(std::uint64_t (*milliseconds)());

}  // namespace platform::sdl

}  // namespace grindo
