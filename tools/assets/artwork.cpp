#include "artwork.h"

#include <string_view>

#include "figures.h"
#include "font_sheet.h"
#include "palette.h"
#include "tiles.h"

namespace assets {

std::vector<NamedImage> MakeGameImages() {
  std::vector<NamedImage> images;
  for (int ghost = 0; ghost < 4; ++ghost) {
    images.push_back({"Geist" + std::to_string(ghost + 1) + ".bmp", MakeGhost(ghost)});
  }
  for (int ghost = 0; ghost < 4; ++ghost) {
    images.push_back({"Geist" + std::to_string(ghost + 5) + ".bmp", MakeScaredGhost(ghost)});
  }
  images.push_back({"Leer.bmp", MakeFloorTile()});
  images.push_back({"Mauer.bmp", MakeWallTile()});
  images.push_back({"Punkt.bmp", MakeDotTile()});
  images.push_back({"Keks.bmp", MakeCookieTile()});
  // Mun1/Mun2 right, Mun3/Mun4 up, Mun5/Mun6 left, Mun7/Mun8 down.
  const Heading headings[] = {Heading::kRight, Heading::kUp, Heading::kLeft, Heading::kDown};
  int number = 1;
  for (Heading heading : headings) {
    for (bool open : {true, false}) {
      images.push_back({"Mun" + std::to_string(number++) + ".bmp", MakeHero(heading, open)});
    }
  }
  images.push_back({"Zeichensatz.bmp", MakeFontSheet()});
  return images;
}

namespace {

const Image& Find(const std::vector<NamedImage>& images, std::string_view file) {
  for (const NamedImage& named : images) {
    if (named.file == file) {
      return named.image;
    }
  }
  return images.front().image;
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
  const char* rows[] = {"WWWWWWWWWWWWWWWWWWWW", "W..o.....WW.....o..W", "W.WW.WW.W..W.WW.WW.W",
                        "W.......  ........ W", "W.WW.WW.WWWW.WW.WW.W", "W....... ...... ...W",
                        "WWWWWWWWWWWWWWWWWWWW"};
  Image board(20 * kCell, 7 * kCell);
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 20; ++column) {
      char c = rows[row][column];
      const char* tile = c == 'W'   ? "Mauer.bmp"
                         : c == '.' ? "Punkt.bmp"
                         : c == 'o' ? "Keks.bmp"
                                    : "Leer.bmp";
      board.Draw(Find(images, tile), column * kCell, row * kCell);
    }
  }
  board.Draw(Find(images, "Mun1.bmp"), 8 * kCell, 3 * kCell);
  board.Draw(Find(images, "Mun6.bmp"), 18 * kCell, 3 * kCell);
  board.Draw(Find(images, "Mun3.bmp"), 8 * kCell, 5 * kCell + 8);
  board.Draw(Find(images, "Mun8.bmp"), 15 * kCell, 5 * kCell);
  for (int ghost = 0; ghost < 4; ++ghost) {
    board.Draw(Find(images, "Geist" + std::to_string(ghost + 1) + ".bmp"),
               (2 + 2 * ghost) * kCell + 12, kCell);
    board.Draw(Find(images, "Geist" + std::to_string(ghost + 5) + ".bmp"), (11 + 2 * ghost) * kCell,
               3 * kCell);
  }
  for (int life = 1; life <= 3; ++life) {
    board.Draw(Find(images, "Mun1.bmp"), life * kCell, 6 * kCell);
  }
  const Image& sheet = Find(images, "Zeichensatz.bmp");
  DrawText(board, sheet, 400, 6 * kCell + 8, "Punkte :");
  DrawText(board, sheet, 560, 6 * kCell + 8, "1234");
  return board;
}

Image MockTitle(const std::vector<NamedImage>& images) {
  Image title(20 * kCell, 4 * kCell);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 20; ++column) {
      title.Draw(Find(images, "Leer.bmp"), column * kCell, row * kCell);
    }
  }
  const Image& sheet = Find(images, "Zeichensatz.bmp");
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
  icon.FillRect(12, 0, 104, 128, palette::kFloor);
  icon.FillRect(0, 12, 128, 104, palette::kFloor);
  for (Point corner : {Point{12, 12}, Point{116, 12}, Point{12, 116}, Point{116, 116}}) {
    icon.FillCircle(corner.x, corner.y, 12, palette::kFloor);
  }
  icon.Draw(Find(images, "Mun1.bmp"), 4, 16, 3);
  icon.FillCircle(106, 64, 6, palette::kDotDark);
  icon.FillCircle(105.5, 63.5, 5, palette::kDot);
  return icon;
}

Image MakePreview(const std::vector<NamedImage>& images) {
  const int scale = 2;
  Image preview(20 * kCell * scale + 32, 1400, palette::kMortar);
  int x = 16;
  int y = 16;
  for (const NamedImage& named : images) {
    if (named.image.width() != kCell) {
      continue;
    }
    if (x + kCell * 4 > preview.width()) {
      x = 16;
      y += kCell * 4 + 16;
    }
    preview.Draw(named.image, x, y, 4);
    x += kCell * 4 + 16;
  }
  y += kCell * 4 + 16;
  Image sheet = Find(images, "Zeichensatz.bmp");
  preview.Draw(sheet, 16, y, scale);
  y += sheet.height() * scale + 16;
  Image title = MockTitle(images);
  preview.Draw(title, 16, y, scale);
  y += title.height() * scale + 16;
  preview.Draw(MockBoard(images), 16, y, scale);
  return preview;
}

}  // namespace assets
