#pragma once

#include <SDL.h>

#include "platform/window.h"

namespace grindo {

// What the SDL window, message and message-box files share.
namespace platform {

struct Window {
  SDL_Window* sdlWindow = nullptr;
  WindowProcedure procedure = nullptr;
  bool destroying = false;
};

namespace sdl {

// The program's one window; its address is the window handle.
Window& TheWindow();

// A window that exists and is not yet destroyed.
bool IsLiveWindow(WindowHandle window);

// Whether a message waits in the window's queue (or the quit message).
bool MessageWaiting();

// The virtual-key code of an SDL key, or 0 for a key that has none here.
std::uintptr_t VirtualKeyOf(SDL_Keycode key);

}  // namespace sdl
}  // namespace platform

}  // namespace grindo
