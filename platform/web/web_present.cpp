#include "platform/web/web_present.h"

#include <cstring>

#include <emscripten.h>

#include "platform/common/changed_rows.h"
#include "platform/common/rgb565.h"
#include "platform/web/web_page.h"

namespace grindo {

namespace platform::web {
namespace {

struct Canvas {
  std::vector<std::uint8_t> rgba;
  std::vector<common::ChangedBand> bands;  // of the present in progress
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

// Widens the band of the RGB565 picture into the RGBA one (width pixels a
// row, alpha opaque).
void WidenBand(const std::uint16_t* picture, int width, const common::ChangedBand& band,
               std::uint8_t* rgba) {
  for (int y = band.first; y <= band.last; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    for (int x = band.left; x <= band.right; ++x) {
      const std::uint32_t pixel = Widen(picture[row + x]);
      std::memcpy(rgba + 4 * (row + x), &pixel, 4);
    }
  }
}

}  // namespace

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
  common::FindChangedBands(surface.pixels, shown, surface.width, surface.height, &canvas.bands);
  for (const common::ChangedBand& band : canvas.bands) {
    WidenBand(surface.pixels.data(), surface.width, band, canvas.rgba.data());
    grindo_page_present(canvas.rgba.data(), band.left, band.first, band.right - band.left + 1,
                        band.last - band.first + 1);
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
