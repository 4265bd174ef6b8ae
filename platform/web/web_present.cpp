#include "platform/web/web_present.h"

#include <algorithm>
#include <cstring>

#include <emscripten.h>

#include "platform/common/changed_columns.h"
#include "platform/common/rgb565.h"
#include "platform/web/web_page.h"

namespace grindo {

namespace platform::web {
namespace {

struct Canvas {
  std::vector<std::uint8_t> rgba;
  int presents = 0;
};

Canvas& TheCanvas() {
  static Canvas canvas;
  return canvas;
}

// 256-entry tables would do the same; the shifts are as fast in wasm.
std::uint32_t Widen(std::uint16_t pixel) {
  const std::uint32_t wide = pixel;
  return common::Red8Of(wide) | (common::Green8Of(wide) << 8) | (common::Blue8Of(wide) << 16) |
         0xff000000u;  // RGBA in memory order
}

// Whether two rows hold the same pixels. The library's memcmp goes byte by
// byte in WebAssembly; this folds the differences of whole words with no
// early exit, which the compiler turns into vector instructions, and the
// whole picture is compared on every frame.
bool SameRow(const std::uint16_t* a, const std::uint16_t* b, int width) {
  constexpr int kPixelsPerWord = sizeof(std::uint64_t) / sizeof(std::uint16_t);
  std::uint64_t differs = 0;
  int x = 0;
  for (; x + kPixelsPerWord <= width; x += kPixelsPerWord) {
    std::uint64_t left;
    std::uint64_t right;
    std::memcpy(&left, a + x, sizeof left);
    std::memcpy(&right, b + x, sizeof right);
    differs |= left ^ right;
  }
  for (; x < width; ++x) {
    differs |= static_cast<std::uint64_t>(a[x] ^ b[x]);
  }
  return differs == 0;
}

}  // namespace

std::vector<ChangedRect> FindChanges(const std::vector<std::uint16_t>& before,
                                     const std::vector<std::uint16_t>& now, int width, int height) {
  if (before.size() != now.size() || now.size() != static_cast<std::size_t>(width) * height) {
    return {ChangedRect{0, 0, width, height}};
  }
  std::vector<ChangedRect> changes;
  for (int band = 0; band < height; band += kBandRows) {
    const int bandEnd = std::min(height, band + kBandRows);
    int left = width;
    int right = 0;
    int top = bandEnd;
    int bottom = band;
    for (int y = band; y < bandEnd; ++y) {
      const std::uint16_t* a = before.data() + static_cast<std::size_t>(y) * width;
      const std::uint16_t* b = now.data() + static_cast<std::size_t>(y) * width;
      if (SameRow(a, b, width)) {
        continue;
      }
      top = std::min(top, y);
      bottom = y + 1;
      const common::ColumnSpan span = common::ChangedColumns(a, b, width);
      left = std::min(left, span.first);
      right = std::max(right, span.last + 1);
    }
    if (bottom > top) {
      changes.push_back(ChangedRect{left, top, right - left, bottom - top});
    }
  }
  return changes;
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
  // The canvas starts black, as a new flip chain's buffers do.
  static const std::vector<std::uint16_t> kNone;
  const std::vector<std::uint16_t>& shown =
      surface.backBuffer != nullptr ? surface.backBuffer->pixels : kNone;
  for (const ChangedRect& rect :
       FindChanges(shown, surface.pixels, surface.width, surface.height)) {
    WidenRect(surface.pixels.data(), surface.width, rect, canvas.rgba.data());
    grindo_page_present(canvas.rgba.data(), rect.x, rect.y, rect.width, rect.height);
  }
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
