#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound.h"

namespace grindo {

// Test controls of the headless sound device: no sound card, the test pulls
// the mixed output itself. Fault injection uses the operation names of
// sound.h ("CreateSoundDevice", "SetSoundCooperativeLevel",
// "CreateSoundBuffer", "LockSoundBuffer", "UnlockSoundBuffer",
// "GetSoundBufferStatus", "RestoreSoundBuffer", "PlaySoundBuffer",
// "ReleaseSoundBuffer", "ReleaseSoundDevice").
namespace platform::headless {

// What the device does next: mixes `frames` frames of interleaved stereo
// (the playing voices and the attached music source), as the real device's
// callback would. Silence while no device is open; silence, with nothing
// mixed, while its output is lost (no card pulls the mixer then).
void PullOutput(float* stereo, int frames);

// The output under the open device, watched as the real backend's is
// (output_watch.h): the test is the watch's clock and calls WatchOutput at
// every check, with its own milliseconds.
void WatchOutput(std::int64_t nowMs);
// The output reports itself removed, as a sound server that went away does.
void LoseOutput();
// The next `count` attempts to open an output fail (no server yet).
void RefuseOutputOpens(int count);
// Whether an output plays under the open device, and how many times the
// watch tried to open one.
bool OutputPlaying();
int OutputOpenAttempts();

// The device's buffer size in frames: what one callback of the real device
// mixes. 0 while no device is open.
int OutputBufferFrames();

bool SoundDeviceOpen();
// Whether the open device is the silent one (no output could be opened).
bool SoundDeviceSilent();

// One buffer the open device holds.
struct VoiceView {
  const SoundBuffer* buffer = nullptr;
  bool playing = false;
  bool lost = false;
  std::size_t position = 0;    // next frame to play, at the device rate
  std::size_t frameCount = 0;  // length at the device rate
  std::size_t byteCount = 0;   // size in its own format
};

// Every buffer of the open device, in creation order.
std::vector<VoiceView> SoundBuffers();
// Only the buffers that are sounding now.
std::vector<VoiceView> PlayingVoices();

// Takes the buffer's memory away, as another program taking the device would.
void MarkBufferLost(SoundBuffer* buffer);
void MarkAllBuffersLost();

// While on, every RestoreSoundBuffer is refused (the device is still taken).
void RefuseRestore(bool refuse);

// Closes the device, ends every buffer, clears RefuseRestore, allows no
// silent device, gives the device a playing output with a fresh watch and
// sets both volumes back to 100; the music source stays attached (the music
// has its own reset).
void ResetHeadlessSound();

}  // namespace platform::headless

}  // namespace grindo
