#pragma once

#include <cstdint>

namespace grindo {

// Makes the state ready for a new game; run on every title frame.
void PrepareNewGame();

// The three reset pieces of a new game, a lost life and a level clear.
void ResetPlayer();
void ResetGhosts();
void RefillMaze();

// Returns 0 to 32767 and advances randomState.
std::int32_t NextRandom();

// One step of the game rules.
void TickGame();

// The player's walking picture, once per play frame after the tick: the
// animation counter steps on, then the held arrow picks the pose from it.
void AdvanceAnimation();
void ChoosePose();

}  // namespace grindo
