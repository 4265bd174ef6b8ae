#pragma once

namespace grindo {

// The sound card under the sound device: SDL's default output, pulled by the
// shared mixer from SDL's audio thread. Once open it is watched on a thread
// of its own, which closes a lost output and opens the default one again
// (output_watch.h), so the frame loop never waits for the sound server.
namespace platform::sdl {

// Opens the default output at the mixer's format with SDL's audio already
// set up, and starts its watch. False when no output opens.
bool OpenWatchedOutput(int* sampleRate, int* bufferFrames);

// Stops the watch and closes the output, if the watch lets go of it in time
// (see the definition); SDL's audio is then shut down too.
void CloseWatchedOutput();

}  // namespace platform::sdl

}  // namespace grindo
