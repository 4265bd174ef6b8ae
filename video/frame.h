#pragma once

// Draws and shows one frame; while a game runs it also runs one game tick.
void RenderFrame();
