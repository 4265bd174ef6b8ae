/*
 * Paints into a row-major pixel buffer. The shape fills pick pixels and hand them to Set, which
 * drops those outside the picture, so a figure may hang over an edge. Circles and polygons are
 * tested at pixel centres, hence the 0.5 offsets. Shade and Mix compute colours and touch no
 * image.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

namespace grindo {

namespace assets {

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), fill) {}

void Image::Set(int x, int y, Rgb colour) {
  if (Contains(x, y)) {
    pixels_[Index(x, y)] = colour;
  }
}

void Image::FillRect(int x, int y, int w, int h, Rgb colour) {
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) {
      Set(column, row, colour);
    }
  }
}

// A centre of 16 falls between pixels 15 and 16, whose centres are both 0.5 away, so the disc is
// symmetric in a 32-pixel picture.
void Image::FillCircle(double cx, double cy, double radius, Rgb colour) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      double dx = x + 0.5 - cx;
      double dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= radius * radius) {
        Set(x, y, colour);
      }
    }
  }
}

void Image::FillPolygon(const std::vector<Point>& corners, Rgb colour) {
  for (int y = 0; y < height_; ++y) {
    double py = y + 0.5;
    for (int x = 0; x < width_; ++x) {
      double px = x + 0.5;
      bool inside = false;
      for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point& a = corners[i];
        const Point& b = corners[j];
        // An edge counts when its ends lie on different sides of py and it crosses to the right of
        // px; an odd count means inside. The first test rejects horizontal edges, which keeps the
        // division from meeting zero.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
          inside = !inside;
        }
      }
      if (inside) {
        Set(x, y, colour);
      }
    }
  }
}

void Image::Draw(const Image& source, int x, int y, int scale) {
  for (int sy = 0; sy < source.height(); ++sy) {
    for (int sx = 0; sx < source.width(); ++sx) {
      Rgb c = source.At(sx, sy);
      if (c != kTransparent) {
        FillRect(x + sx * scale, y + sy * scale, scale, scale, c);
      }
    }
  }
}

Rgb Shade(Rgb c, double factor) {
  auto channel = [factor](uint8_t v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v * factor), 0L, 255L));
  };
  return {channel(c.r), channel(c.g), channel(c.b)};
}

// Unlike Shade this does not clamp, so t must stay within 0 to 1. For example, 200 towards 100 at
// 0.25 gives 175.
Rgb Mix(Rgb a, Rgb b, double t) {
  auto channel = [t](uint8_t u, uint8_t v) {
    return static_cast<uint8_t>(std::lround(u + (v - u) * t));
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

}  // namespace assets

}  // namespace grindo
