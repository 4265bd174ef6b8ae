#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound.h"

namespace grindo {

// The mixing shared by every backend (sdl, web, headless): the sound buffers, their voices
// and the attached music source, summed into the output device's stereo
// float stream. The backend opens the real device (or none, headless) and
// calls Mix from its mixing context; everything here is guarded by the one
// output lock (LockOutput in audio_output.h), which Mix holds while it runs.

namespace platform {

// One static buffer. The bytes are what the program wrote, in the buffer's
// own format; frames is that sound converted once, at unlock, to the
// device's rate as interleaved stereo float.
struct SoundBuffer {
  SoundFormat format;
  std::vector<std::uint8_t> bytes;
  std::vector<float> frames;
  std::size_t position = 0;  // next frame to play
  std::uint32_t lockedBytes = 0;
  std::uint8_t* lockedRegion = nullptr;
  bool playing = false;
  bool lost = false;
};

}  // namespace platform

namespace platform::mixer {

// An effect plays at unity gain: a full-scale sample leaves the device at
// full scale. The music sits under the effects at a fixed gain: its loudest
// passage (about -8 dBFS from the synthesizer) then peaks near -14 dBFS,
// which leaves an effect at the game's level (at most -4 dBFS) room to sound
// over it unchanged. Only a sum beyond full scale is limited.
inline constexpr float kMusicGain = 0.5f;

// The player's volumes (SetOutputVolumes in audio_output.h) as they stand:
// each 0 to 100.
struct Volumes {
  int music = 100;
  int effects = 100;
};
Volumes CurrentVolumes();
// Back to the game's own level, 100 and 100.
void ResetVolumes();

// The device rate and buffer size of the desktop and the headless twin (the
// page opens at the browser's rate, in blocks of its own).
inline constexpr int kDeviceSampleRate = 48000;
inline constexpr int kDeviceBufferFrames = 512;

// The device opens with its real rate and buffer size; closing it ends every
// buffer made while it was open.
void OpenDevice(int sampleRate, int bufferFrames);
void CloseDevice();
bool IsDeviceOpen();
int BufferFrames();

// PCM, 1 or 2 channels of 8 or 16 bits, 4000..192000 Hz, matching alignment.
bool IsPlayableFormat(const SoundFormat& format);

// The buffer operations of sound.h, without fault injection.
SoundBuffer* CreateBuffer(const SoundFormat& format, std::uint32_t bytes);
SoundRegion LockBuffer(SoundBuffer* buffer, std::uint32_t offset, std::uint32_t bytes);
bool UnlockBuffer(SoundBuffer* buffer, SoundRegion region, std::uint32_t bytesWritten);
SoundBufferStatus BufferStatus(const SoundBuffer& buffer);
bool PlayBuffer(SoundBuffer* buffer);
void DestroyBuffer(SoundBuffer* buffer);

// A lost buffer is silent and refuses to play until restored; a restored
// buffer holds silence until it is written again.
void MarkLost(SoundBuffer* buffer);
void MarkAllLost();
void RestoreBuffer(SoundBuffer* buffer);

// Every buffer the open device holds, in creation order.
std::vector<const SoundBuffer*> LiveBuffers();

// Converts whole frames of `bytes` in `format` to interleaved stereo float
// at outRate (linear interpolation between neighbouring frames).
std::vector<float> ConvertToStereo(const SoundFormat& format, const std::uint8_t* bytes,
                                   std::size_t byteCount, int outRate);

// The limiter: every sample within full scale (-1..1) passes unchanged; a
// sum beyond it is held at full scale, on its own side (it never wraps).
float Limit(float sample);

// Fills `frames` frames of interleaved stereo: the playing voices and the
// music source, limited. Silence while the device is closed.
void Mix(float* stereo, int frames);

// Every frame Mix has filled since the program started: a device that pulls
// samples keeps it moving (read without the output lock, from any thread).
std::uint64_t FramesMixed();

}  // namespace platform::mixer

}  // namespace grindo
