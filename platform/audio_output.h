#pragma once

namespace grindo {

// The one sound output device, shared by the sound effects and the music.
// The device is opened by the sound effects' set-up (CreateSoundDevice in
// platform/sound.h); the music renders into it through a music source.
namespace platform {

// Sample rate of the open output device in frames per second; 0 while no
// device is open.
int OutputSampleRate();

// A music source fills `frames` frames of interleaved stereo float samples
// (range -1..1) at OutputSampleRate(). The mixer calls it from its mixing
// context (the audio thread on the real backend, the test's pull headless)
// with the output lock held, so it must not take LockOutput itself. The
// mixer adds it under the effects at a fixed gain, then limits only a sum
// beyond full scale.
using MusicRenderFn = void (*)(float* interleavedStereo, int frames, void* user);

// Attaches the music source that the mixer adds to the effects, replacing any
// earlier one. Works whether or not the device is open yet.
void AttachMusicSource(MusicRenderFn render, void* user);
void DetachMusicSource();

// The player's loudness of the music and of the effects, each 0 (silence)
// to 100 (the game's own level); a value outside is taken as the nearer end.
// The level is linear in amplitude: 50 gives each sample half its size
// (about 6 dB down), 100 leaves every sample exactly as the game makes it.
// A part at 0 still plays: the music source is still pulled and the voices
// still advance, only nothing of them is heard. Holds for the device opened
// later too (the game sets it before its sound starts); 100 and 100 until set.
void SetOutputVolumes(int music, int effects);

// Held around every change of state that the mixing context reads (the
// music engine's play, stop and tempo requests). Not re-entrant.
void LockOutput();
void UnlockOutput();

}  // namespace platform

}  // namespace grindo
