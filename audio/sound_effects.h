#pragma once

#include <array>

#include "game/sound_id.h"
#include "platform/sound.h"
#include "platform/window_handle.h"

namespace grindo {

// The five sound effects: one sound device and one static buffer per effect,
// indexed by SoundId. The buffers belong to the device and end with it.
struct SoundEffects {
  platform::SoundDevice* soundDevice = nullptr;
  platform::SoundBuffer* soundBuffers[kSoundCount] = {};
};

inline SoundEffects soundEffects;

// The wave file of each effect, by SoundId, looked up in the current directory.
extern const std::array<const char*, kSoundCount> kSoundFiles;

// Opens the sound device and makes the five effect buffers; stores a text in
// pendingError and returns 0 on failure.
int InitSoundEffects(platform::WindowHandle window);

// Makes and fills the five buffers from the wave files; 1, or 0 with a text
// in pendingError. The buffers made before a failure stay in their slots.
int LoadSoundEffects();

// Restores every buffer and remakes them all from the wave files; 0 when a
// buffer cannot be restored yet (nothing is stored or reloaded then).
int RestoreSounds();

// Starts one effect and returns at once; an effect still sounding goes on
// where it is. A lost buffer is restored and reloaded first.
void PlayEffect(SoundId id);

// Releases the sound device and, with it, the effect buffers.
void ReleaseSoundEffects();

// Empties the record between tests, releasing whatever it holds.
void ResetSoundEffects();

}  // namespace grindo
