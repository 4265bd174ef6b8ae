#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/common/surface.h"

namespace grindo {

// Shows a presented RGB565 frame in an SDL window through the window's own
// surface: no renderer, so no software OpenGL on screens without a GPU. The
// frame is scaled by the largest whole factor that fits (nearest neighbour,
// aspect kept) and centred on black; a screen smaller than the frame gets a
// nearest-neighbour reduction instead.
namespace platform::sdl {

class WindowPresenter {
 public:
  // Draws the frame into the window and shows it; true on success.
  [[nodiscard]] bool Present(SDL_Window* window, const Surface& frame);

 private:
  struct Layout {
    int scale = 0;  // whole factor, or 0 when the frame is reduced
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
  };

  bool TargetChanged(const SDL_Surface* target, const Surface& frame) const;
  void Adopt(SDL_Surface* target, const Surface& frame);
  void DrawScaled(SDL_Surface* target, const Surface& frame) const;
  void DrawReduced(SDL_Surface* target, const Surface& frame) const;
  void ConvertRow(const std::uint16_t* from, int count, int repeat, std::uint8_t* to) const;

  const SDL_Surface* target_ = nullptr;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  std::uint32_t targetFormat_ = 0;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool wholeSurfaceDirty_ = true;
  Layout layout_;
  std::vector<std::uint32_t> colourOf_;            // RGB565 to the target's pixel value
  mutable std::vector<std::uint32_t> wideRow_;     // one converted row before it is repeated
  mutable std::vector<std::uint16_t> reducedRow_;  // one sampled row of a reduced picture
};

}  // namespace platform::sdl

}  // namespace grindo
