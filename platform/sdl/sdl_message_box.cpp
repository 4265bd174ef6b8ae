#include <SDL.h>

#include <cstdio>

#include "platform/message_box.h"
#include "platform/sdl/sdl_window_slot.h"

namespace grindo {

namespace platform {

bool ShowMessageBox(const char* text, const char* title) {
  if (text == nullptr) {
    text = "";
  }
  if (title == nullptr) {
    title = "";
  }
  // Always on standard error too: without a display the box cannot be shown.
  std::fprintf(stderr, "%s: %s\n", title, text);
  std::fflush(stderr);
  // The box belongs to no window; a window still on screen is named only so
  // that the box stays above the full-screen picture.
  Window& window = sdl::TheWindow();
  SDL_Window* above = sdl::IsLiveWindow(&window) && !window.destroying ? window.sdlWindow : nullptr;
  if (SDL_ShowSimpleMessageBox(0, title, text, above) != 0) {
    std::fprintf(stderr, "%s: the message box could not be shown: %s\n", title, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform

}  // namespace grindo
