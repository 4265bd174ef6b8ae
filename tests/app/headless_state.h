#pragma once

namespace grindo {

// Resets the game's, the shell's, the screen's, the sound's and the music's
// records and the headless platform's, for a test over the real layers.
void ResetHeadlessState();

}  // namespace grindo
