#include "platform/sdl/sdl_present.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/common/rgb565.h"
#include "platform/common/startup_trace.h"

namespace grindo {

namespace platform::sdl {
namespace {

constexpr std::size_t kRgb565Values = 65536;

// RGB565 widened (common/rgb565.h); opaque alpha for formats that carry one.
// T: one pixel (std::uint32_t) or a vector of them.
template <typename T>
T WidenedToXrgb8888(T pixel) {
  return 0xFF000000u | (common::Red8Of(pixel) << 16) | (common::Green8Of(pixel) << 8) |
         common::Blue8Of(pixel);
}

std::uint32_t Xrgb8888Of(std::uint32_t pixel) {
  return WidenedToXrgb8888(pixel);
}

bool IsXrgb8888(const SDL_PixelFormat& format) {
  return format.BytesPerPixel == 4 && format.Rmask == 0xFF0000 && format.Gmask == 0xFF00 &&
         format.Bmask == 0xFF;
}

// Four pixels a vector: plain SSE2 registers on x86-64.
using Narrow4 = std::uint16_t __attribute__((vector_size(8)));
using Wide4 = std::uint32_t __attribute__((vector_size(16)));

Wide4 WidenFour(const std::uint16_t* from) {
  Narrow4 narrow;
  std::memcpy(&narrow, from, sizeof narrow);
  return WidenedToXrgb8888(__builtin_convertvector(narrow, Wide4));
}

void Store(std::uint32_t* to, Wide4 pixels) {
  std::memcpy(to, &pixels, sizeof pixels);
}

void WidenRowToXrgb8888(const std::uint16_t* from, int count, std::uint32_t* to) {
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    Store(to + x, WidenFour(from + x));
  }
  for (; x < count; ++x) {
    to[x] = Xrgb8888Of(from[x]);
  }
}

// A row widened and each pixel written Scale times side by side.
template <int Scale>
void WidenAndRepeat(const std::uint16_t* from, int count, std::uint32_t* to) {
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const Wide4 p = WidenFour(from + x);
    std::uint32_t* out = to + static_cast<std::ptrdiff_t>(x) * Scale;
    if constexpr (Scale == 2) {
      Store(out, __builtin_shufflevector(p, p, 0, 0, 1, 1));
      Store(out + 4, __builtin_shufflevector(p, p, 2, 2, 3, 3));
    } else if constexpr (Scale == 3) {
      Store(out, __builtin_shufflevector(p, p, 0, 0, 0, 1));
      Store(out + 4, __builtin_shufflevector(p, p, 1, 1, 2, 2));
      Store(out + 8, __builtin_shufflevector(p, p, 2, 3, 3, 3));
    } else {
      static_assert(Scale == 4);
      Store(out, __builtin_shufflevector(p, p, 0, 0, 0, 0));
      Store(out + 4, __builtin_shufflevector(p, p, 1, 1, 1, 1));
      Store(out + 8, __builtin_shufflevector(p, p, 2, 2, 2, 2));
      Store(out + 12, __builtin_shufflevector(p, p, 3, 3, 3, 3));
    }
  }
  for (; x < count; ++x) {
    std::fill_n(to + static_cast<std::ptrdiff_t>(x) * Scale, Scale, Xrgb8888Of(from[x]));
  }
}

// Each pixel of the row written repeat times side by side.
void RepeatPixels(const std::uint32_t* from, int count, int repeat, std::uint32_t* to) {
  for (int x = 0; x < count; ++x) {
    std::fill_n(to + static_cast<std::ptrdiff_t>(x) * repeat, repeat, from[x]);
  }
}

bool IsRgb565(const SDL_PixelFormat& format) {
  return format.BytesPerPixel == 2 && format.Rmask == 0xF800 && format.Gmask == 0x07E0 &&
         format.Bmask == 0x001F;
}

void StoreBytes(std::uint8_t* to, std::uint32_t value, int bytes) {
  std::memcpy(to, &value, static_cast<std::size_t>(bytes));  // little-endian machines only
}

// Copies a finished output row into the window surface. The surface is read
// next by the window system, not by us: streaming stores write it without
// first reading each line into the cache.
void CopyRowOut(std::uint8_t* to, const std::uint8_t* from, std::size_t bytes) {
#if defined(__SSE2__)
  const std::size_t head =
      std::min(bytes, (16 - (reinterpret_cast<std::uintptr_t>(to) & 15)) & std::size_t{15});
  std::memcpy(to, from, head);
  std::size_t at = head;
  for (; at + 64 <= bytes; at += 64) {
    const auto* in = reinterpret_cast<const __m128i*>(from + at);
    auto* out = reinterpret_cast<__m128i*>(to + at);
    _mm_stream_si128(out, _mm_loadu_si128(in));
    _mm_stream_si128(out + 1, _mm_loadu_si128(in + 1));
    _mm_stream_si128(out + 2, _mm_loadu_si128(in + 2));
    _mm_stream_si128(out + 3, _mm_loadu_si128(in + 3));
  }
  for (; at + 16 <= bytes; at += 16) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + at),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)));
  }
  std::memcpy(to + at, from + at, bytes - at);
#else
  std::memcpy(to, from, bytes);
#endif
}

// Makes the streamed rows visible before the window system is told of them.
void FinishCopies() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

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

WindowPresenter::~WindowPresenter() {
  if (watching_) {
    SDL_DelEventWatch(&WindowPresenter::OnEvent, this);
  }
}

// Runs where SDL queues the event. An exposed window has lost what it showed,
// borders included; a resized one gets a new surface.
int WindowPresenter::OnEvent(void* self, SDL_Event* event) {
  auto* presenter = static_cast<WindowPresenter*>(self);
  if (event->type == SDL_WINDOWEVENT && event->window.windowID == presenter->windowId_.load() &&
      (event->window.event == SDL_WINDOWEVENT_EXPOSED ||
       event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
       event->window.event == SDL_WINDOWEVENT_RESIZED)) {
    presenter->repaint_.store(true);
  }
  return 0;
}

bool WindowPresenter::TargetChanged(const SDL_Surface* target, const Surface& frame) const {
  return target != target_ || target->w != targetWidth_ || target->h != targetHeight_ ||
         target->format->format != targetFormat_ || frame.width != frameWidth_ ||
         frame.height != frameHeight_;
}

void WindowPresenter::Watch(SDL_Window* window) {
  windowId_.store(SDL_GetWindowID(window));
  if (!watching_) {
    SDL_AddEventWatch(&WindowPresenter::OnEvent, this);
    watching_ = true;
  }
}

// The largest whole factor that fits, centred; a reduction keeping the
// aspect where even the frame itself does not fit.
void WindowPresenter::SetLayout(int width, int height, const Surface& frame) {
  frameWidth_ = frame.width;
  frameHeight_ = frame.height;
  Layout layout;
  layout.scale = std::min(width / frame.width, height / frame.height);
  if (layout.scale >= 1) {
    layout.width = frame.width * layout.scale;
    layout.height = frame.height * layout.scale;
  } else if (std::int64_t{width} * frame.height <= std::int64_t{height} * frame.width) {
    layout.width = width;
    layout.height = std::max(1, static_cast<int>(std::int64_t{frame.height} * width / frame.width));
  } else {
    layout.height = height;
    layout.width = std::max(1, static_cast<int>(std::int64_t{frame.width} * height / frame.height));
  }
  layout.left = (width - layout.width) / 2;
  layout.top = (height - layout.height) / 2;
  layout_ = layout;
}

void WindowPresenter::Adopt(SDL_Window* window, SDL_Surface* target, const Surface& frame) {
  Watch(window);
  const bool sameFormat = target_ != nullptr && target->format->format == targetFormat_;
  target_ = target;
  targetWidth_ = target->w;
  targetHeight_ = target->h;
  targetFormat_ = target->format->format;
  SetLayout(target->w, target->h, frame);
  if (!sameFormat) {
    colourOf_.clear();
    if (!IsXrgb8888(*target->format) && !IsRgb565(*target->format)) {
      colourOf_.resize(kRgb565Values);
      for (std::uint32_t pixel = 0; pixel < kRgb565Values; ++pixel) {
        const std::uint32_t wide = Xrgb8888Of(pixel);
        colourOf_[pixel] =
            SDL_MapRGB(target->format, (wide >> 16) & 0xFF, (wide >> 8) & 0xFF, wide & 0xFF);
      }
    }
  }
  // The borders are black once; after that only the picture is drawn.
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  shown_.clear();
  wholeSurfaceDirty_ = true;
}

void WindowPresenter::ConvertRow(const SDL_PixelFormat& format, const std::uint16_t* from,
                                 int count, int repeat, std::uint8_t* to) {
  if (IsXrgb8888(format)) {
    auto* out = reinterpret_cast<std::uint32_t*>(to);
    switch (repeat) {
      case 1:
        WidenRowToXrgb8888(from, count, out);
        return;
      case 2:
        WidenAndRepeat<2>(from, count, out);
        return;
      case 3:
        WidenAndRepeat<3>(from, count, out);
        return;
      case 4:
        WidenAndRepeat<4>(from, count, out);
        return;
      default:
        break;
    }
    wideRow_.resize(static_cast<std::size_t>(count));
    WidenRowToXrgb8888(from, count, wideRow_.data());
    RepeatPixels(wideRow_.data(), count, repeat, out);
  } else if (IsRgb565(format)) {
    auto* out = reinterpret_cast<std::uint16_t*>(to);
    for (int x = 0; x < count; ++x) {
      std::fill_n(out + static_cast<std::ptrdiff_t>(x) * repeat, repeat, from[x]);
    }
  } else {
    const int bytes = format.BytesPerPixel;
    for (int x = 0; x < count; ++x) {
      for (int k = 0; k < repeat; ++k) {
        StoreBytes(to + (static_cast<std::ptrdiff_t>(x) * repeat + k) * bytes, colourOf_[from[x]],
                   bytes);
      }
    }
  }
}

// Each frame row of the band is scaled once into a row of its own, which is
// then copied into the scale's rows of the window surface.
void WindowPresenter::DrawBand(SDL_Surface* target, const Surface& frame, const Band& band) {
  const int bytes = target->format->BytesPerPixel;
  const int scale = layout_.scale;
  const int count = band.right - band.left + 1;
  const std::size_t rowBytes = static_cast<std::size_t>(count) * scale * bytes;
  scaledRow_.resize(rowBytes + 8);  // StoreBytes writes whole words
  auto* base = static_cast<std::uint8_t*>(target->pixels) +
               static_cast<std::ptrdiff_t>(layout_.top) * target->pitch +
               static_cast<std::ptrdiff_t>(layout_.left + band.left * scale) * bytes;
  for (int y = band.first; y <= band.last; ++y) {
    const std::uint16_t* from =
        &frame.pixels[static_cast<std::size_t>(y) * frame.width + band.left];
    ConvertRow(*target->format, from, count, scale, scaledRow_.data());
    std::uint8_t* first = base + static_cast<std::ptrdiff_t>(y) * scale * target->pitch;
    for (int k = 0; k < scale; ++k) {
      CopyRowOut(first + static_cast<std::ptrdiff_t>(k) * target->pitch, scaledRow_.data(),
                 rowBytes);
    }
  }
}

void WindowPresenter::DrawReduced(SDL_Surface* target, const Surface& frame) {
  const int bytes = target->format->BytesPerPixel;
  std::vector<std::uint16_t>& row = reducedRow_;
  row.resize(static_cast<std::size_t>(layout_.width));  // allocates only when the layout grows
  for (int y = 0; y < layout_.height; ++y) {
    // Each target pixel takes the frame pixel under its centre.
    const int fromY =
        static_cast<int>((2 * std::int64_t{y} + 1) * frame.height / (2 * layout_.height));
    for (int x = 0; x < layout_.width; ++x) {
      const int fromX =
          static_cast<int>((2 * std::int64_t{x} + 1) * frame.width / (2 * layout_.width));
      row[static_cast<std::size_t>(x)] = frame.At(fromX, fromY);
    }
    auto* to = static_cast<std::uint8_t*>(target->pixels) +
               static_cast<std::ptrdiff_t>(layout_.top + y) * target->pitch +
               static_cast<std::ptrdiff_t>(layout_.left) * bytes;
    ConvertRow(*target->format, row.data(), layout_.width, 1, to);
  }
}

SDL_Rect WindowPresenter::WindowRectOf(const Band& band) const {
  return SDL_Rect{
      layout_.left + band.left * layout_.scale, layout_.top + band.first * layout_.scale,
      (band.right - band.left + 1) * layout_.scale, (band.last - band.first + 1) * layout_.scale};
}

bool WindowPresenter::Present(SDL_Window* window, const Surface& frame) {
  if (window == nullptr || frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != static_cast<std::size_t>(frame.width) * frame.height) {
    return false;
  }
  // Taken before drawing: an expose that arrives while this frame is drawn
  // is answered by the next one.
  const bool repaint = repaint_.exchange(false);
  if (OpenSharedScreen(window)) {
    return PresentShared(window, frame, repaint);
  }
  return PresentOnSurface(window, frame, repaint);
}

bool WindowPresenter::WaitUntilShown() {
  return shared_ == nullptr || shared_->WaitUntilShown();
}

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
