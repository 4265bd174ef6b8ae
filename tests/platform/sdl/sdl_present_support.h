#pragma once

#include <SDL.h>

#include <cstdint>

// What the tests of the window present share: the colour a frame pixel must
// show, and an expose as the window system sends one.
namespace grindo::present_test {

// The frame's RGB565 pixel as the screen shows it, 8 bits a channel.
inline std::uint32_t Widened(std::uint16_t pixel) {
  const std::uint32_t r = (pixel >> 11) & 31;
  const std::uint32_t g = (pixel >> 5) & 63;
  const std::uint32_t b = pixel & 31;
  return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

inline void PushExpose(SDL_Window* window) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_EXPOSED;
  event.window.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&event);
  SDL_FlushEvent(SDL_WINDOWEVENT);
}

}  // namespace grindo::present_test
