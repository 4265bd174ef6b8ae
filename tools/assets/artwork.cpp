/*
 * Puts together the full list of game images, then composes pictures for people out of that list.
 * MakeGameImages fixes the order, and the icon and preview fetch tiles, figures and the font sheet
 * by their index in it, so they need the complete list. The mock board and title imitate game
 * screens by laying floor or board tiles first and drawing figures and text over them.
 */
#include "artwork.h"

#include <string_view>
#include <utility>

#include "figures.h"
#include "font_sheet.h"
#include "palette.h"
#include "tiles.h"

namespace grindo {

namespace assets {

namespace {

// Appends the image of the data list's entry `index`; the entries come in
// list order, and one out of place stops the list short.
void Add(std::vector<NamedImage>& images, std::size_t index, Image image) {
  // A skipped image leaves the size behind the indices that follow, so those are refused as well
  // and no image can end up under another's file name.
  if (images.size() == index && index < kImageFileNames.size()) {
    images.push_back({kImageFileNames[index], std::move(image)});
  }
}

}  // namespace

std::vector<NamedImage> MakeGameImages() {
  std::vector<NamedImage> images;
  for (int ghost = 0; ghost < 4; ++ghost) {
    Add(images, kGeist1 + ghost, MakeGhost(ghost));
  }
  for (int ghost = 0; ghost < 4; ++ghost) {
    Add(images, kGeist5 + ghost, MakeScaredGhost(ghost));
  }
  Add(images, kLeer, MakeFloorTile());
  Add(images, kMauer, MakeWallTile());
  Add(images, kPunkt, MakeDotTile());
  Add(images, kKeks, MakeCookieTile());
  // Mun1/Mun2 right, Mun3/Mun4 up, Mun5/Mun6 left, Mun7/Mun8 down.
  const Heading headings[] = {Heading::kRight, Heading::kUp, Heading::kLeft, Heading::kDown};
  // Counts through the eight hero images, open mouth before closed for each heading: left is the
  // third heading, so its open picture gets kMun1 + 4.
  std::size_t hero = kMun1;
  for (Heading heading : headings) {
    for (bool open : {true, false}) {
      Add(images, hero++, MakeHero(heading, open));
    }
  }
  Add(images, kZeichensatz, MakeFontSheet());
  return images;
}

namespace {

// The index is not checked: the list must reach that far.
const Image& Find(const std::vector<NamedImage>& images, std::size_t index) {
  return images[index].image;
}

// Draws text the way the game does: one 16 x 16 glyph per character.
void DrawText(Image& target, const Image& sheet, int x, int y, std::string_view text) {
  for (char c : text) {
    int code = static_cast<unsigned char>(c);
    if (code >= 32 && code <= 127) {
      int sx = ((code - 32) % kSheetColumns) * kGlyphCell;
      int sy = ((code - 32) / kSheetColumns) * kGlyphCell;
      for (int gy = 0; gy < kGlyphCell; ++gy) {
        for (int gx = 0; gx < kGlyphCell; ++gx) {
          Rgb p = sheet.At(sx + gx, sy + gy);
          if (p != kTransparent) {
            target.Set(x + gx, y + gy, p);
          }
        }
      }
    }
    x += kGlyphCell;
  }
}

// A strip of the board as the game would show it: 20 x 7 cells.
Image MockBoard(const std::vector<NamedImage>& images) {
  // W is wall, a dot is a dot, o is a cookie and a blank is bare floor. The four heroes drawn
  // below start in blank cells, as if they had eaten the dots there.
  const char* rows[] = {"WWWWWWWWWWWWWWWWWWWW", "W..o.....WW.....o..W", "W.WW.WW.W..W.WW.WW.W",
                        "W.......  ........ W", "W.WW.WW.WWWW.WW.WW.W", "W....... ...... ...W",
                        "WWWWWWWWWWWWWWWWWWWW"};
  Image board(20 * kCell, 7 * kCell);
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 20; ++column) {
      char c = rows[row][column];
      const std::size_t tile = c == 'W' ? kMauer : c == '.' ? kPunkt : c == 'o' ? kKeks : kLeer;
      board.Draw(Find(images, tile), column * kCell, row * kCell);
    }
  }
  board.Draw(Find(images, kMun1), 8 * kCell, 3 * kCell);
  board.Draw(Find(images, kMun6), 18 * kCell, 3 * kCell);
  board.Draw(Find(images, kMun3), 8 * kCell, 5 * kCell + 8);
  board.Draw(Find(images, kMun8), 15 * kCell, 5 * kCell);
  for (int ghost = 0; ghost < 4; ++ghost) {
    board.Draw(Find(images, kGeist1 + ghost), (2 + 2 * ghost) * kCell + 12, kCell);
    board.Draw(Find(images, kGeist5 + ghost), (11 + 2 * ghost) * kCell, 3 * kCell);
  }
  // The bottom wall row doubles as the status line, with the lives on the left and the score on
  // the right.
  for (int life = 1; life <= 3; ++life) {
    board.Draw(Find(images, kMun1), life * kCell, 6 * kCell);
  }
  const Image& sheet = Find(images, kZeichensatz);
  DrawText(board, sheet, 400, 6 * kCell + 8, "Punkte :");
  // The label ends at 400 + 8 * 16 = 528, so the number starts two glyph cells after it.
  DrawText(board, sheet, 560, 6 * kCell + 8, "1234");
  return board;
}

Image MockTitle(const std::vector<NamedImage>& images) {
  Image title(20 * kCell, 4 * kCell);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 20; ++column) {
      title.Draw(Find(images, kLeer), column * kCell, row * kCell);
    }
  }
  const Image& sheet = Find(images, kZeichensatz);
  DrawText(title, sheet, 0, 8, "            GRINDO MOLAX");
  DrawText(title, sheet, 0, 40, "  Zum Spielen bitte Leertaste Druecken");
  DrawText(title, sheet, 0, 72, "        Punktrekord:");
  DrawText(title, sheet, 372, 72, "12345");
  DrawText(title, sheet, 0, 104, "0123456789 !?.,:;()+-*/=<>@#$%&[]{}|~");
  return title;
}

}  // namespace

Image MakeIcon(const std::vector<NamedImage>& images) {
  Image icon(128, 128);
  // Two crossed rectangles leave a 12 x 12 notch in each corner, and the circles fill these with a
  // quarter disc: a square with rounded corners, whose tips stay unpainted.
  icon.FillRect(12, 0, 104, 128, palette::kFloor);
  icon.FillRect(0, 12, 128, 104, palette::kFloor);
  for (Point corner : {Point{12, 12}, Point{116, 12}, Point{12, 116}, Point{116, 116}}) {
    icon.FillCircle(corner.x, corner.y, 12, palette::kFloor);
  }
  icon.Draw(Find(images, kMun1), 4, 16, 3);
  // The lighter disc is smaller and sits half a pixel up and left, so the dark one shows as a
  // shadow, widest at the lower right.
  icon.FillCircle(106, 64, 6, palette::kDotDark);
  icon.FillCircle(105.5, 63.5, 5, palette::kDot);
  return icon;
}

Image MakePreview(const std::vector<NamedImage>& images) {
  const int scale = 2;
  // Twenty cells at double size plus a margin of 16 on both sides. The height is fixed, so more
  // images or a taller mock need a larger number here.
  Image preview(20 * kCell * scale + 32, 1400, palette::kMortar);
  int x = 16;
  int y = 16;
  for (const NamedImage& named : images) {
    // Passes over the font sheet, which is wider than a cell and gets its own place below.
    if (named.image.width() != kCell) {
      continue;
    }
    // With 32-pixel images a slot takes 128 + 16 = 144, so nine fit into the width of 1312 and the
    // tenth starts a new row.
    if (x + kCell * 4 > preview.width()) {
      x = 16;
      y += kCell * 4 + 16;
    }
    preview.Draw(named.image, x, y, 4);
    x += kCell * 4 + 16;
  }
  // The loop leaves y at the top of the last row, so this steps below it.
  y += kCell * 4 + 16;
  Image sheet = Find(images, kZeichensatz);
  preview.Draw(sheet, 16, y, scale);
  y += sheet.height() * scale + 16;
  Image title = MockTitle(images);
  preview.Draw(title, 16, y, scale);
  y += title.height() * scale + 16;
  preview.Draw(MockBoard(images), 16, y, scale);
  return preview;
}

}  // namespace assets

}  // namespace grindo
