#include "tiles.h"

#include "palette.h"

namespace grindo {

namespace assets {

using namespace palette;

Image MakeFloorTile() {
  Image tile(kCell, kCell, kFloor);
  // A few faint specks give the floor some texture; they sit on a regular
  // pattern so that the tiled title background stays calm.
  const int specks[][2] = {{5, 7}, {21, 3}, {13, 18}, {28, 24}, {7, 27}, {24, 14}};
  for (const auto& s : specks) {
    tile.Set(s[0], s[1], kFloorSpeck);
  }
  return tile;
}

namespace {

// One brick with a light top-left edge and a dark bottom-right edge.
void DrawBrick(Image& tile, int x, int y, int w, int h) {
  tile.FillRect(x, y, w, h, kBrick);
  tile.FillRect(x, y, w, 1, kBrickLight);
  tile.FillRect(x, y, 1, h, kBrickLight);
  tile.FillRect(x, y + h - 1, w, 1, kBrickDark);
  tile.FillRect(x + w - 1, y + 1, 1, h - 1, kBrickDark);
}

}  // namespace

Image MakeWallTile() {
  Image tile(kCell, kCell, kMortar);
  // Four courses of 16-pixel bricks, every other course shifted by half a
  // brick; the pattern repeats every 32 pixels, so walls join seamlessly.
  for (int course = 0; course < 4; ++course) {
    int y = course * 8;
    int shift = (course % 2) * 8;
    for (int x = -16 + shift; x < kCell; x += 16) {
      DrawBrick(tile, x, y, 15, 7);
    }
  }
  return tile;
}

Image MakeDotTile() {
  Image tile = MakeFloorTile();
  tile.FillCircle(16, 16, 3.6, kDotDark);
  tile.FillCircle(15.6, 15.6, 2.9, kDot);
  tile.Set(14, 14, kDotLight);
  tile.Set(15, 14, kDotLight);
  tile.Set(14, 15, kDotLight);
  return tile;
}

Image MakeCookieTile() {
  Image tile = MakeFloorTile();
  tile.FillCircle(16, 16, 12.5, kGlow);
  tile.FillCircle(16, 16, 10.5, kFloor);
  tile.FillCircle(16, 16, 9.2, kCookieDark);
  tile.FillCircle(15.4, 15.4, 8.2, kCookie);
  tile.FillCircle(13, 12.5, 3.2, kCookieLight);
  tile.FillCircle(14, 13.5, 2.8, kCookie);
  const int chips[][2] = {{11, 15}, {17, 11}, {19, 17}, {14, 20}, {20, 13}, {16, 16}};
  for (const auto& c : chips) {
    tile.FillRect(c[0], c[1], 2, 2, kChocolate);
  }
  return tile;
}

}  // namespace assets

}  // namespace grindo
