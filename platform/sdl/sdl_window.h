#pragma once

#include <SDL.h>

#include "platform/window_handle.h"

namespace grindo {

namespace platform {

// The SDL window behind the program's window, for the parts of the SDL backend
// that present into it (the display presents through its window surface). Null for a
// null or destroyed window. The window itself never creates a renderer and
// never touches the window surface.
SDL_Window* SdlWindowOf(WindowHandle window);

}  // namespace platform

}  // namespace grindo
