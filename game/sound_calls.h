#pragma once

#include "game/sound_id.h"

// The sound and music operations that the rules call. They are defined by
// whoever links the rules: the audio layer in the game, a recorder in the
// replay tool and the tests. The rules use no result and go on whatever
// happens inside them.

// Starts one sound effect and returns at once.
void PlayEffect(SoundId id);

// Starts the composed music from its beginning.
void MusicPlay();

// Sets the music's tempo at once, in beats per minute.
void MusicSetTempo(double bpm);
