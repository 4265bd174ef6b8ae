#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/common/changed_rows.h"
#include "platform/common/surface.h"
#include "platform/sdl/x11_shared_screen.h"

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
//
// On a local X server the picture goes through memory shared with the server
// instead (SharedScreen), drawn the same way: a frame is drawn while the
// server still copies the one before, and Present returns once the copy is
// asked for. Anywhere else, or once the server refuses, the window's SDL
// surface is used.
namespace platform::sdl {

class WindowPresenter {
 public:
  // shareWithServer false keeps to the window's SDL surface (for comparison).
  explicit WindowPresenter(bool shareWithServer = true) : shareWithServer_(shareWithServer) {}
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // Draws the frame into the window and shows it; true on success.
  [[nodiscard]] bool Present(SDL_Window* window, const Surface& frame);
  // Whether the last frame went through memory shared with the X server.
  bool SharesMemoryWithServer() const { return shared_ != nullptr; }
  // Waits until the window shows the last frame presented; false when the
  // window system reported an error.
  [[nodiscard]] bool WaitUntilShown();

 private:
  struct Layout {
    int scale = 0;  // whole factor, or 0 when the frame is reduced
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
  };
  using Band = common::ChangedBand;

  static int OnEvent(void* self, SDL_Event* event);
  void Watch(SDL_Window* window);
  void SetLayout(int width, int height, const Surface& frame);
  bool TargetChanged(const SDL_Surface* target, const Surface& frame) const;
  void Adopt(SDL_Window* window, SDL_Surface* target, const Surface& frame);
  bool PresentOnSurface(SDL_Window* window, const Surface& frame, bool repaint);
  bool OpenSharedScreen(SDL_Window* window);
  void DropSharedScreen();
  bool PresentShared(SDL_Window* window, const Surface& frame, bool repaint);
  SDL_Rect WindowRectOf(const Band& band) const;
  void DrawBand(SDL_Surface* target, const Surface& frame, const Band& band);
  void DrawReduced(SDL_Surface* target, const Surface& frame);
  void ConvertRow(const SDL_PixelFormat& format, const std::uint16_t* from, int count, int repeat,
                  std::uint8_t* to);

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

  // The shared-memory path: which frame each buffer holds (empty when
  // unknown), the buffer drawn next, and whether the whole window is owed.
  bool shareWithServer_ = true;
  std::unique_ptr<SharedScreen> shared_;
  std::uint32_t sharedWindowId_ = 0;
  bool sharedRefused_ = false;
  bool sharedFresh_ = false;  // just opened: no layout yet, buffers black
  bool windowOwed_ = true;
  int nextBuffer_ = 0;
  std::vector<std::uint16_t> bufferHolds_[SharedScreen::kBuffers];
};

}  // namespace platform::sdl

}  // namespace grindo
