#include "game/game_rules.h"
#include "game/tick_steps.h"

namespace grindo {

// One step of the game rules, once per frame while a game runs. The order is
// part of the behaviour: the player moves before the ghosts, and collisions
// see the positions both have just reached.
void TickGame() {
  CountPowerTimerDown();             // 1
  TestWallsAndEat();                 // 2
  MovePlayerHorizontally();          // 3
  MovePlayerVertically();            // 4
  DecideGhostHeadingsAndRespawns();  // 5
  AdvanceGhostPhase();               // 6
  MoveGhosts();                      // 7
  CollidePlayerWithGhosts();         // 8
  ClearLevelWhenNoDotsLeft();        // 9
}

}  // namespace grindo
