#pragma once

#include <SDL.h>

#include "platform/device/device_window.h"
#include "platform/window.h"

namespace grindo {

// The SDL backend's internals: what its window, message and message-box
// files share; not for the layers above the platform.
namespace platform {

namespace sdl {

// The program's one window over SDL; live while sdlWindow exists.
struct SdlWindow : Window {
  SDL_Window* sdlWindow = nullptr;
  WindowMode mode = WindowMode::FullScreen;
  bool popup = false;   // borderless on the whole screen
  int framedWidth = 0;  // the inside of the framed window: as asked, then as last left
  int framedHeight = 0;
  bool modeSwitchKeys = true;      // Alt+Enter and F11 switch the mode
  bool modeSwitchPending = false;  // an odd number of switches asked for, not yet made
  Uint64 nextModeSwitchAt = 0;     // SDL's milliseconds: the earliest moment for the next switch
};

// The program's one window; its address is the window handle.
SdlWindow& TheWindow();

// Whether a message waits in the window's queue (or the quit message).
bool MessageWaiting();

// Puts the live window on the whole screen when it is framed, in its frame
// when it is on the whole screen.
void SwitchWindowMode(SdlWindow& window);

// The least time between two switches of the window mode.
constexpr Uint64 kWindowModeSwitchIntervalMs = 250;

// A switch asked for by a key: made by MakePendingWindowModeSwitch, so that
// quick presses collapse into at most one switch at a time.
void RequestWindowModeSwitch(SdlWindow& window);

// Makes the switch asked for, if any, once a moment has passed since the
// last one: a switch can wait on the window manager's answer (and, where
// none runs, for SDL to give up on it), so a burst of presses must not
// become a burst of waits that stops the frames. An even number of presses
// since the last switch cancels out.
void MakePendingWindowModeSwitch(SdlWindow& window);

// The virtual-key code of an SDL key, or 0 for a key that has none here. The
// keypad's digit and period keys are the cursor keys without NumLock.
std::uintptr_t VirtualKeyOf(const SDL_Keysym& key);

}  // namespace sdl
}  // namespace platform

}  // namespace grindo
