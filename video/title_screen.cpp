/*
 * Paints the title frame in two passes, empty tiles and then texts; tiles drawn last would cover
 * any text within the maze area.
 */
#include "video/title_screen.h"

#include "game/game_state.h"
#include "video/display.h"
#include "video/font.h"

namespace grindo {

namespace {

// Each line is placed by its leading spaces and drawn from x = 0.
constexpr const char* kTitleLine = "            GRINDO MOLAX~";
constexpr const char* kStartLine = "  Zum Spielen bitte Leertaste Druecken~";
constexpr const char* kRecordLine = "        Punktrekord:~";
constexpr const char* kCreditLine = "      Ein Spiel der Beispielwerkstatt~";
constexpr const char* kAddressLine = "   Mehr Games unter: www.example.org~";

}  // namespace

void DrawTitleBackground() {
  for (int row = 0; row < kMazeRows; ++row) {
    for (int column = 0; column < kMazeColumns; ++column) {
      // Column sets x and row sets y: row 2, column 3 lands at (3 * kCellSize, 2 * kCellSize).
      BlitSprite(kCellSize * column, kCellSize * row, SpriteId::Leer);
    }
  }
}

void DrawTitleTexts(std::uint32_t record) {
  DrawTextLine(0, 80, kTitleLine);
  DrawTextLine(0, 160, kStartLine);
  DrawTextLine(0, 240, kRecordLine);
  // Shares y = 240 with its label; x is fixed, so a longer label won't push the number along.
  DrawNumber(436, 240, record);
  DrawTextLine(0, 360, kCreditLine);
  DrawTextLine(0, 392, kAddressLine);
}

}  // namespace grindo
