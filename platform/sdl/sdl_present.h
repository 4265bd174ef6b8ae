#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/common/surface.h"

namespace grindo {

// Shows a presented RGB565 frame in an SDL window through the window's own
// surface: no renderer, so no software OpenGL on screens without a GPU. The
// frame is scaled by the largest whole factor that fits (nearest neighbour,
// aspect kept) and centred on black; a screen smaller than the frame gets a
// nearest-neighbour reduction instead.
//
// The cost follows the picture, not the desktop: the black borders are drawn
// and shown once, and again only after the window was resized or exposed;
// each scaled frame then redraws and shows only the parts of the picture that
// differ from the frame shown before it.
namespace platform::sdl {

class WindowPresenter {
 public:
  WindowPresenter() = default;
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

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
  // Rows first to last and columns left to right (inclusive) of the frame.
  struct Band {
    int first = 0;
    int last = 0;
    int left = 0;
    int right = 0;
  };

  static int OnEvent(void* self, SDL_Event* event);
  bool TargetChanged(const SDL_Surface* target, const Surface& frame) const;
  void Adopt(SDL_Window* window, SDL_Surface* target, const Surface& frame);
  void FindChangedBands(const Surface& frame);
  void DrawBand(SDL_Surface* target, const Surface& frame, const Band& band);
  void DrawReduced(SDL_Surface* target, const Surface& frame);
  void ConvertRow(const std::uint16_t* from, int count, int repeat, std::uint8_t* to);

  const SDL_Surface* target_ = nullptr;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  std::uint32_t targetFormat_ = 0;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool wholeSurfaceDirty_ = true;
  bool watching_ = false;
  // Read, and repaint_ set, where SDL queues the window's events.
  std::atomic<std::uint32_t> windowId_{0};
  std::atomic<bool> repaint_{true};
  Layout layout_;
  std::vector<std::uint32_t> colourOf_;    // RGB565 to the target's pixel value
  std::vector<std::uint16_t> shown_;       // the frame last drawn, empty when unknown
  std::vector<Band> bands_;                // what changed in this frame
  std::vector<SDL_Rect> rects_;            // the same on the window
  std::vector<std::uint32_t> wideRow_;     // one converted row before it is repeated
  std::vector<std::uint8_t> scaledRow_;    // one output row before it is copied down
  std::vector<std::uint16_t> reducedRow_;  // one sampled row of a reduced picture
};

}  // namespace platform::sdl

}  // namespace grindo
