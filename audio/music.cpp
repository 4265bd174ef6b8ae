#include "audio/music.h"

#include "game/sound_calls.h"

// Stand-in until the music is built: silent, never failing.
int InitMusic() { return 1; }
void ReleaseMusic() {}
void MusicPlay() {}
void MusicSetTempo(double /*bpm*/) {}
