// The present path through the window's own SDL surface: anywhere but on a
// local X server that shares memory with the program.
#include "platform/common/startup_trace.h"
#include "platform/sdl/pixel_rows.h"
#include "platform/sdl/sdl_present.h"

namespace grindo {

namespace platform::sdl {
namespace {

struct SurfaceLock {
  explicit SurfaceLock(SDL_Surface* surface) : surface_(surface) {
    locked_ = !SDL_MUSTLOCK(surface_) || SDL_LockSurface(surface_) == 0;
  }
  ~SurfaceLock() {
    if (locked_ && SDL_MUSTLOCK(surface_)) {
      SDL_UnlockSurface(surface_);
    }
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  bool locked() const { return locked_; }

 private:
  SDL_Surface* surface_;
  bool locked_ = false;
};

}  // namespace

bool WindowPresenter::PresentOnSurface(SDL_Window* window, const Surface& frame, bool repaint) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr || target->format->BytesPerPixel < 2) {
    if (repaint) {
      repaint_.store(true);  // still owed to the next frame
    }
    return false;
  }
  if (repaint || TargetChanged(target, frame) || SDL_GetWindowID(window) != windowId_.load()) {
    Adopt(window, target, frame);
  }
  {
    SurfaceLock lock(target);
    if (!lock.locked()) {
      shown_.clear();
      return false;
    }
    rects_.clear();
    if (layout_.scale >= 1) {
      common::FindChangedBands(frame.pixels, shown_, frame.width, frame.height, &bands_);
      for (const Band& band : bands_) {
        DrawBand(target, frame, band);
        rects_.push_back(WindowRectOf(band));
      }
      FinishCopies();
      shown_ = frame.pixels;  // the same size every frame: no allocation
    } else {
      DrawReduced(target, frame);
      rects_.push_back(SDL_Rect{layout_.left, layout_.top, layout_.width, layout_.height});
    }
  }
  if (wholeSurfaceDirty_) {
    wholeSurfaceDirty_ = false;
    const bool shown = SDL_UpdateWindowSurface(window) == 0;
    if (!shown) {
      repaint_.store(true);
    }
    static bool traced = false;
    platform::startup_trace::MarkOnce(traced, "first-frame");
    return shown;
  }
  if (rects_.empty()) {
    return true;  // the window already shows this frame
  }
  if (SDL_UpdateWindowSurfaceRects(window, rects_.data(), static_cast<int>(rects_.size())) != 0) {
    repaint_.store(true);  // what the window shows is unknown now
    return false;
  }
  return true;
}

}  // namespace platform::sdl

}  // namespace grindo
