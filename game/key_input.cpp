/*
 * Rewrites all four arrow flags from one key before testing for Space, so pressing Space also
 * releases a held arrow.
 */
#include "game/key_input.h"

#include "game/game_state.h"

namespace grindo {

bool TakeGameKey(GameKey key) {
  directionKeys.left = key == GameKey::Left ? 1 : 0;
  directionKeys.right = key == GameKey::Right ? 1 : 0;
  directionKeys.up = key == GameKey::Up ? 1 : 0;
  directionKeys.down = key == GameKey::Down ? 1 : 0;
  if (key != GameKey::Space) {
    return false;
  }
  gameState.playing = 1;
  return true;
}

}  // namespace grindo
