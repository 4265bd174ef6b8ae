#pragma once

#include <SDL.h>

struct _XDisplay;  // Xlib's Display

namespace grindo {

// Xlib's default answer to a lost connection prints a line and calls exit,
// whose static destructors then race the sound thread. Every X connection
// of ours ends the program in order instead (common/display_lost.h). No-ops
// in a build without Xlib.
namespace platform::sdl {

// The process's handler of X I/O errors, for SDL's connection and ours.
void WatchForLostDisplay();

// The connection's own last step after an I/O error, where libX11 has one:
// should anything put another I/O handler in place that returns, the
// program still ends in order.
void WatchConnection(_XDisplay* display);

// The same for the connection SDL shows the window through.
void WatchWindowConnection(SDL_Window* window);

}  // namespace platform::sdl

}  // namespace grindo
