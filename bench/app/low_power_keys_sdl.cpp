/*
 * Feeds SDL's event queue with synthetic key-downs: a background thread pushes left arrows at
 * seeded random gaps until an atomic flag clears, while single keys are pushed straight from the
 * calling thread.
 */
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "low_power_keys.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace grindo::bench {

namespace {

std::atomic<bool> pressing{false};
std::thread presser;

SDL_Keycode SdlKeyOf(std::uintptr_t key) {
  switch (key) {
    case platform::kKeySpace:
      return SDLK_SPACE;
    case platform::kKeyEscape:
      return SDLK_ESCAPE;
    default:
      return SDLK_LEFT;
  }
}

void Push(std::uintptr_t key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = SdlKeyOf(key);
  SDL_PushEvent(&event);
}

}  // namespace

void PrepareBackend() {}

// Needs a stop before any second start: assigning over a joinable std::thread terminates the
// program.
void StartRandomKeyPresses(PressNoted noted) {
  pressing = true;
  presser = std::thread([noted = std::move(noted)] {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> gap(50000, 250000);  // microseconds
    while (pressing) {
      std::this_thread::sleep_for(std::chrono::microseconds(gap(random)));
      // A stop may have come during the sleep; no arrow should follow it.
      if (!pressing) {
        break;
      }
      // Noted first: the frame that follows must find it.
      noted(platform::CounterValue());
      Push(platform::kKeyLeft);
    }
  });
}

// Blocks until the sleeping thread wakes, up to about 250 ms; a repeated call finds nothing to
// join.
void StopRandomKeyPresses() {
  pressing = false;
  if (presser.joinable()) {
    presser.join();
  }
}

void PressKeyNow(std::uintptr_t key) {
  Push(key);
}

}  // namespace grindo::bench
