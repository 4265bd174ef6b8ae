#include "audio/sound_effects.h"

#include "game/sound_calls.h"

// Stand-in until the sound effects are built: silent, never failing.
int InitSoundEffects(platform::WindowHandle /*window*/) { return 1; }
void ReleaseSoundEffects() {}
void PlayEffect(SoundId /*id*/) {}
