/*
 * Decides how an RGB565 frame is laid out in the window and writes its pixels in the target's
 * format. Present checks the frame, takes the pending repaint flag and hands both to the
 * shared-memory path or the surface path. Both paths go through SetLayout before they draw,
 * because DrawBand and DrawReduced read their scale and offsets from layout_, and both drawing
 * methods convert pixels in ConvertRow. The event watch touches only the atomic members, so it can
 * run while a frame is being drawn.
 */
#include "platform/sdl/sdl_present.h"

#include <algorithm>

#include "platform/sdl/pixel_rows.h"

namespace grindo {

namespace platform::sdl {
// SDL keeps the raw this pointer for the watch, so it must be taken back before the object goes
// away.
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
    // Only a flag is left here; the drawing happens in the next Present.
    presenter->repaint_.store(true);
  }
  // SDL ignores what an event watch returns.
  return 0;
}

// Only the new target is dereferenced; target_ may point to a surface SDL has already freed, and
// is compared as an address. Size and format are checked too, since a new surface can land at the
// old address.
bool WindowPresenter::TargetChanged(const SDL_Surface* target, const Surface& frame) const {
  return target != target_ || target->w != targetWidth_ || target->h != targetHeight_ ||
         target->format->format != targetFormat_ || frame.width != frameWidth_ ||
         frame.height != frameHeight_;
}

// The id is stored before the watch is added, so the first event already meets the right window.
// Later calls only update the id, which keeps a single watch registered.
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
  // Whole division: a 640x480 frame in a 1920x1080 window gives min(3, 2) = 2, so 1280x960 at left
  // 320, top 60. It gives 0 as soon as one side is too small.
  layout.scale = std::min(width / frame.width, height / frame.height);
  if (layout.scale >= 1) {
    layout.width = frame.width * layout.scale;
    layout.height = frame.height * layout.scale;
  } else if (std::int64_t{width} * frame.height <= std::int64_t{height} * frame.width) {
    // The width is the tighter side: 640x480 into 320x400 becomes 320x240, with top 80.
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
  // Worked out before the members below are overwritten. A null target_ counts as another format,
  // so the colour table is rebuilt after the shared path was given up.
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
  // The fill wiped the picture, so the record of what was drawn no longer holds.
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
    // Factors above 4 widen the row once, then repeat its pixels.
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
  // Band edges are inclusive: left 10 and right 19 make 10 pixels.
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
    // At scale 3, frame row 5 fills rows 15 to 17 of the picture. Steps go by pitch, as surface
    // rows may be padded.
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
      // From 640 to 320 columns, x = 0 reads column 1 and x = 319 reads column 639, so the index
      // stays inside the frame.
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
    // Returns before the repaint flag is taken, so a pending repaint survives a rejected frame.
    return false;
  }
  // Taken before drawing: an expose that arrives while this frame is drawn
  // is answered by the next one.
  const bool repaint = repaint_.exchange(false);
  if (OpenSharedScreen(window)) {
    // If this fails on a server error, the frame is not retried here; the next Present takes the
    // surface path.
    return PresentShared(window, frame, repaint);
  }
  return PresentOnSurface(window, frame, repaint);
}

bool WindowPresenter::WaitUntilShown() {
  return shared_ == nullptr || shared_->WaitUntilShown();
}

}  // namespace platform::sdl

}  // namespace grindo
