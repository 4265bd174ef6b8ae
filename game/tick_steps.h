#pragma once

namespace grindo {

// The nine steps of one game tick, in the order TickGame runs them. Each is
// its own function so that a reader finds a rule by its name.

// Player: power timer, wall test and eating, horizontal and vertical motion.
void CountPowerTimerDown();
void TestWallsAndEat();
void MovePlayerHorizontally();
void MovePlayerVertically();

// Ghosts: decisions and respawns (only when ghostPhase is 0), phase, motion.
void DecideGhostHeadingsAndRespawns();
void AdvanceGhostPhase();
void MoveGhosts();

// End of the tick: touches between the player and the ghosts, level clear.
void CollidePlayerWithGhosts();
void ClearLevelWhenNoDotsLeft();

}  // namespace grindo
