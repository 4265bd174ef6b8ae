#include "game/game_rules.h"
#include "game/game_state.h"

namespace grindo {

namespace {

constexpr std::int32_t kLastAnimFrame = 10;

}  // namespace

// The walking animation counts 0 to 10 and over again, once per play frame.
void AdvanceAnimation() {
  ++gameState.animCounter;
  if (gameState.animCounter > kLastAnimFrame) {
    gameState.animCounter = 0;
  }
}

}  // namespace grindo
