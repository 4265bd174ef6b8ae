#pragma once

#include "game/game_state.h"

namespace grindo {

// The pictures of a play frame, each drawn onto the back buffer from the
// records it is handed; none of them changes a record.

// The 20 x 15 cells of the maze, one tile each.
void DrawBoard(const Maze& cells);

// The life icons (at most five) and the score in the bottom row.
void DrawStatusLine(const GameState& state);

// The player in its pose, the ghosts not eaten (in their power look, blinking
// back near its end) and the cookie flash at the start of power mode.
void DrawFigures(const GameState& state);

}  // namespace grindo
