#include "video/frame.h"

#include <array>

#include "game/game_rules.h"
#include "game/game_state.h"
#include "video/display.h"
#include "video/font.h"

namespace {

constexpr int kStatusRowY = 448;
constexpr int kMaxLifeIcons = 5;
constexpr int kLastFirstPhaseFrame = 4;  // animCounter 0 to 4, then 5 to 10
constexpr int kLastAnimFrame = 10;

constexpr std::array<SpriteId, 4> kTileOfCell = {Leer, Mauer, Punkt, Keks};
constexpr std::array<SpriteId, kGhostCount> kNormalLook = {Geist1, Geist2, Geist3, Geist4};
constexpr std::array<SpriteId, kGhostCount> kPowerLook = {Geist5, Geist6, Geist7, Geist8};

void DrawBoard() {
  for (int row = 0; row < kMazeRows; ++row) {
    for (int column = 0; column < kMazeColumns; ++column) {
      const std::int32_t kind = maze[row][column];
      if (kind >= Empty && kind <= Cookie) {
        BlitSprite(kCellSize * column, kCellSize * row, kTileOfCell[kind]);
      }
    }
  }
}

void DrawStatusLine() {
  for (int k = 1; k <= kMaxLifeIcons; ++k) {
    if (gameState.lives >= k) {
      BlitSprite(kCellSize * k, kStatusRowY, Mun1);
    }
  }
  DrawTextLine(400, 456, "Punkte :~");
  DrawNumber(608, 456, gameState.score);
}

void AdvanceAnimation() {
  ++gameState.animCounter;
  if (gameState.animCounter > kLastAnimFrame) {
    gameState.animCounter = 0;
  }
}

// Each held flag sets the pose, so a later one wins; with none held the
// player keeps the picture of the frame before.
void ChoosePose() {
  const int phase = gameState.animCounter <= kLastFirstPhaseFrame ? 0 : 1;
  if (directionKeys.right != 0) {
    gameState.playerPose = 1 + phase;
  }
  if (directionKeys.left != 0) {
    gameState.playerPose = 5 + phase;
  }
  if (directionKeys.up != 0) {
    gameState.playerPose = 3 + phase;
  }
  if (directionKeys.down != 0) {
    gameState.playerPose = 7 + phase;
  }
}

void DrawPlayer() {
  const int pose = gameState.playerPose;
  if (pose < 1 || pose > 8) {
    return;  // no picture for a pose the rules never set
  }
  BlitSprite(kCellSize * gameState.playerColumn + gameState.playerOffsetX,
             kCellSize * gameState.playerRow + gameState.playerOffsetY,
             static_cast<SpriteId>(Mun1 + pose - 1));
}

void DrawGhosts(const std::array<SpriteId, kGhostCount>& look) {
  for (int ghost = 0; ghost < kGhostCount; ++ghost) {
    if (gameState.ghostEaten[ghost] == 0) {
      BlitSprite(gameState.ghostX[ghost], gameState.ghostY[ghost], look[ghost]);
    }
  }
}

// Near the end of power mode the ghosts blink back to their normal look.
bool GhostsBlinkNormal(std::int32_t timer) {
  return (timer > 150 && timer < 180) || (timer > 90 && timer < 120) || (timer > 30 && timer < 60);
}

bool CookieFlashOn(std::int32_t timer, std::int32_t duration) {
  return timer > duration - 8 || timer == duration - 11;
}

// The flash leaves out the rightmost column and the bottom row.
void DrawCookieFlash() {
  for (int row = 0; row < kMazeRows - 1; ++row) {
    for (int column = 0; column < kMazeColumns - 1; ++column) {
      BlitSprite(kCellSize * column, kCellSize * row, Keks);
    }
  }
}

}  // namespace

void RenderFrame() {
  if (gameState.playing == 0) {
    DrawTitleFrame();
    return;
  }
  // The board and the status line show the state from before this tick.
  DrawBoard();
  DrawStatusLine();
  TickGame();
  AdvanceAnimation();
  ChoosePose();
  DrawPlayer();
  DrawGhosts(gameState.powerTimer == 0 ? kNormalLook : kPowerLook);
  if (GhostsBlinkNormal(gameState.powerTimer)) {
    DrawGhosts(kNormalLook);
  }
  if (CookieFlashOn(gameState.powerTimer, gameState.powerDuration)) {
    DrawCookieFlash();
  }
  PresentFrame();
}
