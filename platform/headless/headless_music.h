#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace grindo {

// Test controls of the headless music performance: it is rendered
// directly, at a fixed rate, with every note-on it plays recorded.
namespace platform::headless {

struct MusicNote {
  int64_t frame = 0;  // frames rendered by the performance before the note-on
  int channel = 0;
  int key = 0;
  int velocity = 0;
};

// Rate for performances set up from now on; 0 = the output device's rate, or
// 44100 while none is open. Default 44100.
void SetMusicSampleRate(int framesPerSecond);
// Where sound fonts are looked for by performances set up from now on; an empty
// list means none is found. Default: the system's folders.
void SetSoundFontPaths(std::vector<std::string> paths);
// Defaults back, note log emptied.
void ResetMusicPlatform();

// Renders the live performance (the last one set up and not closed down);
// false, with silence written, when there is none.
bool RenderMusic(float* interleavedStereo, int frames);
// The live performance's rate and tempo state, for tests; 0 when none.
int LiveMusicSampleRate();
bool LiveMusicPlaying();
bool LiveMusicHasSoundFont();
int LiveMusicVoices();  // voices sounding now

const std::vector<MusicNote>& MusicNotesPlayed();
void ClearMusicNotesPlayed();

}  // namespace platform::headless

}  // namespace grindo
