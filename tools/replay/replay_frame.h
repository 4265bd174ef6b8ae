#pragma once

// Runs one frame of the game without picture or sound.
void RunReplayFrame();
