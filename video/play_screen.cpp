/*
 * Draws the maze, the status row and the figures onto the back buffer from the records passed in,
 * and leaves the flip to the caller. Later copies cover earlier ones, so the board has to come
 * before the figures; among those the ghosts lie over the player and the cookie flash over both.
 */
#include "video/play_screen.h"

#include <array>

#include "video/display.h"
#include "video/font.h"

namespace grindo {

namespace {

constexpr int kStatusRowY = 448;
constexpr int kMaxLifeIcons = 5;
constexpr int kPoseCount = 8;

constexpr std::array<SpriteId, 4> kTileOfCell = {SpriteId::Leer, SpriteId::Mauer, SpriteId::Punkt,
                                                 SpriteId::Keks};
constexpr std::array<SpriteId, kGhostCount> kNormalLook = {SpriteId::Geist1, SpriteId::Geist2,
                                                           SpriteId::Geist3, SpriteId::Geist4};
constexpr std::array<SpriteId, kGhostCount> kPowerLook = {SpriteId::Geist5, SpriteId::Geist6,
                                                          SpriteId::Geist7, SpriteId::Geist8};

void DrawPlayer(const GameState& state) {
  const int pose = state.playerPose;
  if (pose < 1 || pose > kPoseCount) {
    return;  // no picture for a pose the rules never set
  }
  BlitSprite(kCellSize * state.playerColumn + state.playerOffsetX,
             kCellSize * state.playerRow + state.playerOffsetY,
             SpriteAfter(SpriteId::Mun1, pose - 1));
}

void DrawGhosts(const GameState& state, const std::array<SpriteId, kGhostCount>& look) {
  for (int ghost = 0; ghost < kGhostCount; ++ghost) {
    if (state.ghostEaten[ghost] == 0) {
      BlitSprite(state.ghostX[ghost], state.ghostY[ghost], look[ghost]);
    }
  }
}

// Near the end of power mode the ghosts blink back to their normal look.
bool GhostsBlinkNormal(std::int32_t timer) {
  // Both bounds are excluded, which gives three windows of 29 timer values: 151 to 179, 91 to 119
  // and 31 to 59.
  return (timer > 150 && timer < 180) || (timer > 90 && timer < 120) || (timer > 30 && timer < 60);
}

bool CookieFlashOn(std::int32_t timer, std::int32_t duration) {
  // With a duration of 300 the flash shows at 293 and above and once more at 289, but not from 290
  // to 292.
  return timer > duration - 8 || timer == duration - 11;
}

// The flash leaves out the rightmost column and the bottom row.
void DrawCookieFlash() {
  for (int row = 0; row < kMazeRows - 1; ++row) {
    for (int column = 0; column < kMazeColumns - 1; ++column) {
      BlitSprite(kCellSize * column, kCellSize * row, SpriteId::Keks);
    }
  }
}

}  // namespace

void DrawBoard(const Maze& cells) {
  for (int row = 0; row < kMazeRows; ++row) {
    for (int column = 0; column < kMazeColumns; ++column) {
      const std::int32_t kind = cells[row][column];
      // Any other value would index outside kTileOfCell, so such a cell is skipped and keeps its
      // old pixels.
      if (kind >= CellValue(CellKind::Empty) && kind <= CellValue(CellKind::Cookie)) {
        BlitSprite(kCellSize * column, kCellSize * row, kTileOfCell[kind]);
      }
    }
  }
}

void DrawStatusLine(const GameState& state) {
  for (int k = 1; k <= kMaxLifeIcons; ++k) {
    if (state.lives >= k) {
      BlitSprite(kCellSize * k, kStatusRowY, SpriteId::Mun1);
    }
  }
  DrawTextLine(400, 456, "Punkte :~");
  // The units digit sits at x 608 and five digits reach left to 544, clear of the label, whose
  // eight characters end at 528.
  DrawNumber(608, 456, state.score);
}

void DrawFigures(const GameState& state) {
  DrawPlayer(state);
  DrawGhosts(state, state.powerTimer == 0 ? kNormalLook : kPowerLook);
  if (GhostsBlinkNormal(state.powerTimer)) {
    // Copied on top of the power look, which still shows wherever the normal sprite is black.
    DrawGhosts(state, kNormalLook);
  }
  if (CookieFlashOn(state.powerTimer, state.powerDuration)) {
    DrawCookieFlash();
  }
}

}  // namespace grindo
