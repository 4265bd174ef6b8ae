#include "game/game_rules.h"
#include "game/game_state.h"

namespace grindo {

namespace {

constexpr std::int32_t kLastFirstPhaseFrame = 4;  // animCounter 0 to 4, then 5 to 10

}  // namespace

// Each held flag sets the pose, so a later one wins; with none held the
// player keeps the picture of the frame before.
void ChoosePose() {
  const std::int32_t phase = gameState.animCounter <= kLastFirstPhaseFrame ? 0 : 1;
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

}  // namespace grindo
