#include "web_icons.h"

#include <algorithm>
#include <cmath>

#include "file_writers.h"
#include "palette.h"

namespace grindo {

namespace assets {
namespace {

// The desktop icon's picture (the hero about to eat a dot, on the floor's
// colour) drawn at `size`: on a rounded square, or, for a maskable icon,
// on the whole square with the picture inside the middle 80 % that every
// mask keeps.
Image MakeWebIcon(const std::vector<NamedImage>& images, int size, bool maskable) {
  Image icon(size, size);
  const double unit = size / 128.0;
  if (maskable) {
    icon.FillRect(0, 0, size, size, palette::kFloor);
  } else {
    const int corner = static_cast<int>(std::lround(12 * unit));
    icon.FillRect(corner, 0, size - 2 * corner, size, palette::kFloor);
    icon.FillRect(0, corner, size, size - 2 * corner, palette::kFloor);
    for (int cx : {corner, size - corner}) {
      for (int cy : {corner, size - corner}) {
        icon.FillCircle(cx, cy, corner, palette::kFloor);
      }
    }
  }
  const double content = maskable ? 0.8 : 1.0;
  const auto place = [&](double at) { return size / 2.0 + (at - 64) * unit * content; };
  const int heroScale = std::max(1, static_cast<int>(3 * unit * content));
  const double heroSize = 32.0 * heroScale;
  // The hero's middle where the desktop icon has it (x 52, y 64).
  icon.Draw(images[kMun1].image, static_cast<int>(std::lround(place(52) - heroSize / 2)),
            static_cast<int>(std::lround(place(64) - heroSize / 2)), heroScale);
  icon.FillCircle(place(106), place(64), 6 * unit * content, palette::kDotDark);
  icon.FillCircle(place(105.5), place(63.5), 5 * unit * content, palette::kDot);
  return icon;
}

}  // namespace

bool WriteWebIcons(const std::string& directory, const std::vector<NamedImage>& images) {
  struct Icon {
    const char* file;
    int size;
    bool maskable;
  };
  // The manifest's icons and the one iOS puts on its home screen (opaque).
  constexpr Icon kIcons[] = {
      {"icon-192.png", 192, false},
      {"icon-512.png", 512, false},
      {"icon-maskable-512.png", 512, true},
      {"apple-touch-icon.png", 180, true},
  };
  for (const Icon& icon : kIcons) {
    if (!WritePng(directory + "/" + icon.file, MakeWebIcon(images, icon.size, icon.maskable),
                  true)) {
      return false;
    }
  }
  return true;
}

}  // namespace assets

}  // namespace grindo
