#pragma once

#include "audio/music/music_engine.h"
#include "platform/music_synth.h"

namespace grindo {

// The background music: composed once at start-up from the template, the style
// and the chord map, played 1000 times over, restarted and re-tempoed by the
// game.
struct MusicObjects {
  platform::MusicPerformance* performance = nullptr;
  music::MusicLoader* loader = nullptr;
  music::MusicComposer* composer = nullptr;
  music::MusicSegment* musicTemplate = nullptr;
  music::MusicStyle* musicStyle = nullptr;
  music::MusicChordMap* chordMap = nullptr;
  music::MusicSegment* musicSegment = nullptr;
};

inline MusicObjects musicObjects;

// Makes the music objects, composes the piece and starts it at 180 beats per
// minute; stores a text in pendingError and returns 0 on failure.
int InitMusic();

// Loads the three music files and composes the piece; 1 or 0, stores no text.
int ComposeMusic();

// Starts the composed music from its beginning; nothing before InitMusic.
void MusicPlay();

// Sets the music's tempo at once, in beats per minute.
void MusicSetTempo(double bpm);

// Stops the music and releases every music object that exists.
void ReleaseMusic();

// For tests: forgets every music object without releasing it (use after
// ReleaseMusic, or to start a case from nothing).
void ResetMusicState();

}  // namespace grindo
