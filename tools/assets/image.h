// A plain RGB picture with the few drawing operations the art is made of.
// Everything is crisp pixel art: a pixel is either painted or left alone,
// never blended, so black (0, 0, 0) stays exactly the transparent colour.
#pragma once

#include <cstdint>
#include <vector>

namespace grindo {

namespace assets {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kTransparent{0, 0, 0};

struct Point {
  double x;
  double y;
};

class Image {
 public:
  Image(int width, int height, Rgb fill = kTransparent);

  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgb At(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, Rgb colour);

  void FillRect(int x, int y, int w, int h, Rgb colour);
  // Pixels whose centre lies inside the circle (cx, cy are pixel-centre coordinates).
  void FillCircle(double cx, double cy, double radius, Rgb colour);
  // Even-odd fill of a polygon, tested at pixel centres.
  void FillPolygon(const std::vector<Point>& corners, Rgb colour);
  // Copies every non-transparent pixel of `source`, each as a scale x scale block.
  void Draw(const Image& source, int x, int y, int scale = 1);

 private:
  int Index(int x, int y) const { return y * width_ + x; }

  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

// True when the colour becomes pixel value 0 once reduced to RGB565.
constexpr bool IsBlackIn565(Rgb c) {
  return (c.r >> 3) == 0 && (c.g >> 2) == 0 && (c.b >> 3) == 0;
}

// Scales a colour's brightness; used for rims, shadows and highlights.
Rgb Shade(Rgb c, double factor);
Rgb Mix(Rgb a, Rgb b, double t);

}  // namespace assets

}  // namespace grindo
