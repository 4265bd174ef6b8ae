// The present path through memory shared with the X server (SharedScreen).
#include "platform/common/startup_trace.h"
#include "platform/sdl/pixel_rows.h"
#include "platform/sdl/sdl_present.h"

namespace grindo {

namespace platform::sdl {

// The shared screen of this window at its present size, opened on first use
// and again after a resize; false where it cannot be had.
bool WindowPresenter::OpenSharedScreen(SDL_Window* window) {
  if (!shareWithServer_) {
    return false;
  }
  const std::uint32_t id = SDL_GetWindowID(window);
  if (id != sharedWindowId_) {
    shared_.reset();
    sharedRefused_ = false;
    sharedWindowId_ = id;
  }
  if (sharedRefused_) {
    return false;
  }
  if (shared_ != nullptr) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width == shared_->width() && height == shared_->height()) {
      return true;
    }
    shared_.reset();
  }
  shared_ = SharedScreen::Open(window);
  if (shared_ == nullptr) {
    sharedRefused_ = true;
    target_ = nullptr;  // the window's surface is set up afresh
    return false;
  }
  sharedFresh_ = true;
  return true;
}

// After an error from the server the window's SDL surface takes over,
// starting with the whole window.
void WindowPresenter::DropSharedScreen() {
  shared_.reset();
  sharedRefused_ = true;
  target_ = nullptr;
}

// The frame is drawn into the buffer the server finished with, compared
// with what that buffer held; what is shown is what differs from the frame
// the window shows (or will once the copy asked for before is done), held by
// the other buffer. The server copies in the order asked.
bool WindowPresenter::PresentShared(SDL_Window* window, const Surface& frame, bool repaint) {
  Watch(window);
  if (sharedFresh_ || frame.width != frameWidth_ || frame.height != frameHeight_) {
    // New shared memory reads as zeros, black already; buffers in use are
    // cleared once the server has stopped reading them.
    if (!sharedFresh_) {
      if (!shared_->WaitUntilShown()) {
        DropSharedScreen();
        return false;
      }
      for (int index = 0; index < SharedScreen::kBuffers; ++index) {
        SDL_FillRect(shared_->Buffer(index), nullptr, 0);
      }
    }
    SetLayout(shared_->width(), shared_->height(), frame);
    for (std::vector<std::uint16_t>& holds : bufferHolds_) {
      holds.clear();
    }
    sharedFresh_ = false;
    windowOwed_ = true;
  }
  windowOwed_ = windowOwed_ || repaint;
  const int drawn = nextBuffer_;
  // Asked for two frames ago, that copy is long done when frames come at
  // their pace: the server's word is already here.
  if (!shared_->WaitUntilFree(drawn)) {
    DropSharedScreen();
    return false;
  }
  SDL_Surface* target = shared_->Buffer(drawn);
  std::vector<std::uint16_t>& holds = bufferHolds_[drawn];
  const std::vector<std::uint16_t>& shown = bufferHolds_[1 - drawn];
  rects_.clear();
  if (layout_.scale >= 1) {
    common::FindChangedBands(frame.pixels, holds, frame.width, frame.height, &bands_);
    for (const Band& band : bands_) {
      DrawBand(target, frame, band);
    }
    FinishCopies();
    holds = frame.pixels;  // the same size every frame: no allocation
    if (!windowOwed_) {
      common::FindChangedBands(frame.pixels, shown, frame.width, frame.height, &bands_);
      for (const Band& band : bands_) {
        rects_.push_back(WindowRectOf(band));
      }
    }
  } else {
    DrawReduced(target, frame);
    holds.clear();
    rects_.push_back(SDL_Rect{layout_.left, layout_.top, layout_.width, layout_.height});
  }
  if (windowOwed_) {
    rects_.assign(1, SDL_Rect{0, 0, shared_->width(), shared_->height()});
  }
  if (!rects_.empty() && !shared_->Show(drawn, rects_.data(), static_cast<int>(rects_.size()))) {
    DropSharedScreen();
    return false;
  }
  windowOwed_ = false;
  nextBuffer_ = 1 - drawn;
  static bool traced = false;
  if (!traced && shared_->WaitUntilShown()) {
    platform::startup_trace::MarkOnce(traced, "first-frame");
  }
  return true;
}

}  // namespace platform::sdl

}  // namespace grindo
