#pragma once

namespace grindo {

// The keys the game tells apart; every other key, and every message that is
// no key-down, is Other.
enum class GameKey { Left, Right, Up, Down, Space, Other };

// One message reaching the game, by the rule the window procedure and the
// replay tool share: a key-down sets all four arrow flags from its key, so at
// most the pressed arrow's flag is set, and any other message (Other) clears
// all four. The space bar sets gameState.playing, also during a game.
// Returns true for the space bar: the caller then starts the music again.
bool TakeGameKey(GameKey key);

}  // namespace grindo
