#include "figures.h"

#include <cmath>
#include <numbers>

#include "palette.h"

namespace grindo {

namespace assets {

using namespace palette;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

bool Opaque(const Image& image, int x, int y) {
  return image.Contains(x, y) && image.At(x, y) != kTransparent;
}

// Gives pixels of the `body` colour a light top-left and a dark bottom-right
// edge where they border the transparent background, so shapes look round.
void BevelEdges(Image& image, Rgb body, Rgb light, Rgb dark) {
  Image source = image;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (source.At(x, y) != body) {
        continue;
      }
      if (!Opaque(source, x + 1, y) || !Opaque(source, x, y + 1)) {
        image.Set(x, y, dark);
      } else if (!Opaque(source, x - 1, y) || !Opaque(source, x, y - 1)) {
        image.Set(x, y, light);
      }
    }
  }
}

struct HeroLayout {
  double mouthDegrees;  // direction the mouth opens to, counter-clockwise from right
  double eyeDegrees;    // where the eye sits on the face
};

HeroLayout LayoutFor(Heading heading) {
  switch (heading) {
    case Heading::kRight:
      return {0, 62};
    case Heading::kUp:
      return {90, 160};
    case Heading::kLeft:
      return {180, 118};
    case Heading::kDown:
      return {270, 28};
  }
  return {0, 62};
}

// A point at `radius` from the centre in a direction measured on screen
// (counter-clockwise, with y growing downwards).
Point Polar(Point centre, double degrees, double radius) {
  return {centre.x + radius * std::cos(degrees * kDegree),
          centre.y - radius * std::sin(degrees * kDegree)};
}

}  // namespace

Image MakeHero(Heading heading, bool mouthOpen) {
  const HeroLayout layout = LayoutFor(heading);
  const Point centre{16, 16};
  Image hero(32, 32);
  hero.FillCircle(centre.x, centre.y, 13.6, kHero);
  // The mouth: a wedge from just behind the centre out past the body's edge.
  const double half = mouthOpen ? 38 : 9;
  const Point apex = Polar(centre, layout.mouthDegrees, -2.5);
  hero.FillPolygon({apex, Polar(apex, layout.mouthDegrees + half, 30),
                    Polar(apex, layout.mouthDegrees - half, 30)},
                   kTransparent);
  BevelEdges(hero, kHero, kHeroLight, kHeroDark);
  if (mouthOpen) {
    // A cheeky tongue on the lower jaw, drawn only inside the open wedge.
    const double jaw = heading == Heading::kLeft || heading == Heading::kUp ? 1 : -1;
    const Point tip = Polar(centre, layout.mouthDegrees + jaw * half * 0.45, 6.5);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        double dx = x + 0.5 - tip.x;
        double dy = y + 0.5 - tip.y;
        double cx = x + 0.5 - centre.x;
        double cy = y + 0.5 - centre.y;
        bool inBody = cx * cx + cy * cy <= 12.5 * 12.5;
        if (hero.At(x, y) == kTransparent && inBody && dx * dx + dy * dy <= 3.2 * 3.2) {
          hero.Set(x, y, kTongue);
        }
      }
    }
  }
  // A soft shine on the upper left, away from the mouth.
  Point shine = Polar(centre, 135, 7.5);
  if (heading != Heading::kLeft && heading != Heading::kUp) {
    hero.FillCircle(shine.x, shine.y, 2.6, kHeroLight);
  }
  // One big friendly eye, its pupil looking where the hero goes.
  const Point eye = Polar(centre, layout.eyeDegrees, 7.2);
  hero.FillCircle(eye.x, eye.y, 3.6, kEyeWhite);
  const Point pupil = Polar(eye, layout.mouthDegrees, 1.3);
  hero.FillCircle(pupil.x, pupil.y, 1.9, kPupil);
  hero.Set(static_cast<int>(pupil.x) - 1, static_cast<int>(pupil.y) - 1, kEyeWhite);
  return hero;
}

namespace {

constexpr Rgb kGhostColours[4] = {kGhostRed, kGhostPink, kGhostCyan, kGhostOrange};

// Dome, body and a skirt of four little feet.
Image GhostShape(Rgb body) {
  Image ghost(32, 32);
  ghost.FillCircle(16, 14, 12.4, body);
  ghost.FillRect(4, 14, 24, 15, body);
  for (double notch : {10.0, 16.0, 22.0}) {
    ghost.FillPolygon({{notch - 3.2, 29.5}, {notch + 3.2, 29.5}, {notch, 24.8}}, kTransparent);
  }
  return ghost;
}

// Each ghost glances its own way: right, left, up, down.
Point GlanceOf(int ghost) {
  const Point glances[4] = {{1, 1}, {-1, 1}, {0, -1}, {0, 2}};
  return glances[ghost & 3];
}

void DrawGhostEye(Image& ghost, int x, int y, Point glance) {
  ghost.FillRect(x, y + 1, 6, 5, kEyeWhite);
  ghost.FillRect(x + 1, y, 4, 7, kEyeWhite);
  int px = x + 2 + static_cast<int>(glance.x);
  int py = y + 2 + static_cast<int>(glance.y);
  ghost.FillRect(px, py, 2, 3, kPupil);
}

}  // namespace

Image MakeGhost(int ghost) {
  const Rgb body = kGhostColours[ghost & 3];
  Image image = GhostShape(body);
  BevelEdges(image, body, Shade(Mix(body, {255, 255, 255}, 0.45), 1.0), Shade(body, 0.62));
  const Point glance = GlanceOf(ghost);
  DrawGhostEye(image, 8, 9, glance);
  DrawGhostEye(image, 18, 9, glance);
  return image;
}

Image MakeScaredGhost(int ghost) {
  const Rgb hint = kGhostColours[ghost & 3];
  Image image = GhostShape(kScared);
  BevelEdges(image, kScared, kScaredLight, kScaredDark);
  // Small worried eyes in the ghost's own colour.
  image.FillRect(10, 11, 4, 4, hint);
  image.FillRect(18, 11, 4, 4, hint);
  image.Set(10, 11, kScared);
  image.Set(21, 11, kScared);
  // A wavy, trembling mouth.
  for (int x = 7; x <= 24; ++x) {
    int phase = (x - 7) % 6;
    int y = 20 + (phase < 3 ? phase : 6 - phase) - 1;
    image.FillRect(x, y, 1, 2, kScaredFace);
  }
  return image;
}

}  // namespace assets

}  // namespace grindo
