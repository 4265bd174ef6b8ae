#pragma once

#include <cstdint>
#include <functional>

namespace grindo::bench {

// How the low-power benchmark presses keys on each backend: the real one
// posts SDL key events from another thread, as the X server's would arrive;
// the headless one queues them from the clock and the wait, at the time due.

// Called with the counter reading at which a key press was posted.
using PressNoted = std::function<void(std::int64_t pressedAt)>;

// From now on, presses an arrow key at random moments, 50 to 250 ms apart.
void StartRandomKeyPresses(PressNoted noted);
void StopRandomKeyPresses();

// Presses a key now, from the main thread (the space bar, Escape).
void PressKeyNow(std::uintptr_t key);

// Prepares the backend before the program starts.
void PrepareBackend();

}  // namespace grindo::bench
