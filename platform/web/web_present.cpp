#include "platform/web/web_present.h"

#include <algorithm>
#include <cstring>

#include <emscripten.h>

#include "platform/web/web_page.h"

namespace grindo {

namespace platform::web {
namespace {

struct Canvas {
  std::vector<std::uint16_t> shown;  // the picture on the canvas
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  int presents = 0;
};

Canvas& TheCanvas() {
  static Canvas canvas;
  return canvas;
}

// 256-entry tables would do the same; the shifts are as fast in wasm.
std::uint32_t Widen(std::uint16_t pixel) {
  const std::uint32_t red = (pixel >> 11) & 31;
  const std::uint32_t green = (pixel >> 5) & 63;
  const std::uint32_t blue = pixel & 31;
  const std::uint32_t r = (red << 3) | (red >> 2);
  const std::uint32_t g = (green << 2) | (green >> 4);
  const std::uint32_t b = (blue << 3) | (blue >> 2);
  return r | (g << 8) | (b << 16) | 0xff000000u;  // RGBA in memory order
}

}  // namespace

ChangedRect FindChange(const std::vector<std::uint16_t>& before,
                       const std::vector<std::uint16_t>& now, int width, int height) {
  if (before.size() != now.size()) {
    return ChangedRect{0, 0, width, height};
  }
  int left = width;
  int right = 0;
  int top = height;
  int bottom = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint16_t* a = before.data() + static_cast<std::size_t>(y) * width;
    const std::uint16_t* b = now.data() + static_cast<std::size_t>(y) * width;
    if (std::memcmp(a, b, sizeof(std::uint16_t) * width) == 0) {
      continue;
    }
    top = std::min(top, y);
    bottom = y + 1;
    int first = 0;
    while (a[first] == b[first]) {
      ++first;
    }
    int last = width - 1;
    while (a[last] == b[last]) {
      --last;
    }
    left = std::min(left, first);
    right = std::max(right, last + 1);
  }
  if (bottom == 0) {
    return ChangedRect{};
  }
  return ChangedRect{left, top, right - left, bottom - top};
}

void WidenRect(const std::uint16_t* picture, int width, const ChangedRect& rect,
               std::uint8_t* rgba) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      const std::uint32_t pixel = Widen(picture[row + x]);
      std::memcpy(rgba + 4 * (row + x), &pixel, 4);
    }
  }
}

void PresentSurface(const Surface& surface) {
  Canvas& canvas = TheCanvas();
  ++canvas.presents;
  if (surface.width != kPictureWidth || surface.height != kPictureHeight) {
    return;  // the canvas holds the game's one mode only
  }
  if (canvas.rgba.empty()) {
    canvas.rgba.assign(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4, 0);
  }
  const ChangedRect rect = FindChange(canvas.shown, surface.pixels, surface.width, surface.height);
  if (rect.width == 0) {
    return;
  }
  WidenRect(surface.pixels.data(), surface.width, rect, canvas.rgba.data());
  canvas.shown = surface.pixels;
  grindo_page_present(canvas.rgba.data(), rect.x, rect.y, rect.width, rect.height);
}

int PresentCount() {
  return TheCanvas().presents;
}

}  // namespace platform::web

}  // namespace grindo

// Called by the page: the frames shown so far (each frame flips once).
extern "C" EMSCRIPTEN_KEEPALIVE int grindo_web_frames() {
  return grindo::platform::web::PresentCount();
}
