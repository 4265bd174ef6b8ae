// The yardstick for the game's start-up: the least an SDL program does to put
// a full-screen picture on the desktop. It opens a window covering the
// desktop (as the game does: no mode change, the window surface without
// acceleration), fills it, shows it, prints the same "first-frame" line as
// the game's start-up trace and then waits to be ended.
#include <SDL.h>

#include "platform/common/startup_trace.h"

int main(int /*argc*/, char** /*argv*/) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  grindo::platform::startup_trace::Mark("video-begin");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return 1;
  }
  grindo::platform::startup_trace::Mark("video-ready");
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("start-up yardstick", 0, 0, desktop.w, desktop.h,
                       SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    return 1;
  }
  grindo::platform::startup_trace::Mark("window-ready");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr ||
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0x80)) != 0 ||
      SDL_UpdateWindowSurface(window) != 0) {
    return 1;
  }
  grindo::platform::startup_trace::Mark("first-frame");
  for (;;) {
    SDL_Event event;
    while (SDL_WaitEventTimeout(&event, 100) != 0) {
      if (event.type == SDL_QUIT) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
      }
    }
  }
}
