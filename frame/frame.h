#pragma once

namespace grindo {

// The frame step, composed from the layers: the rules move the game on and the
// video layer draws it.

// Draws and shows one frame; while a game runs it also runs one game tick.
void RenderFrame();

// Draws and shows the title frame and prepares a new game.
void DrawTitleFrame();

}  // namespace grindo
