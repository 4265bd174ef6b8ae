#pragma once

namespace grindo {

// A player for tests and demo scripts: steers the hero along shortest paths
// through the maze, chosen anew each time it stands exactly on a cell.

enum class BotGoal {
  EatDots,     // the nearest Dot or Cookie, keeping away from active ghosts
  HuntGhosts,  // a Cookie first, then the nearest active ghost while power lasts
  MeetGhosts,  // straight at the nearest ghost, to lose lives
};

// The arrow to press before the next frame ('L', 'R', 'U' or 'D'), or 0 when
// the flag already held leads the way or the hero is between cells.
char ChooseArrow(BotGoal goal);

}  // namespace grindo
