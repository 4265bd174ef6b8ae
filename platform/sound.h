#pragma once

#include <cstdint>

namespace grindo {

// The sound device and its static sound buffers.
//
// The device is the one output device of the program (see audio_output.h: the
// music plays through it too). Buffers are made by the device and belong to
// it: releasing the device ends every buffer made from it.
//
// Results: an operation that can fail answers true on success; one that makes
// an object returns it, or null on failure.
namespace platform {

struct SoundDevice;
struct SoundBuffer;

inline constexpr std::uint16_t kWaveFormatPcm = 1;

// The sample format of a buffer's bytes.
struct SoundFormat {
  std::uint16_t formatTag = 0;  // kWaveFormatPcm, the only tag a buffer accepts
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint16_t blockAlign = 0;  // bytes of one frame: channels * bits / 8
  std::uint16_t bitsPerSample = 0;
};

// A locked, writable part of a buffer; no bytes when the lock failed.
struct SoundRegion {
  void* bytes = nullptr;
  std::uint32_t size = 0;
};

struct SoundBufferStatus {
  bool playing = false;
  bool lost = false;  // another program took the buffer's memory
};

// Opens the default output device (44.1 or 48 kHz stereo, a small buffer).
// Where none can be opened and a silent device is allowed, gives a device
// that plays into nothing: its buffers and the music play on unheard.
[[nodiscard]] SoundDevice* CreateSoundDevice();

// Whether CreateSoundDevice may give a silent device (the player muted the
// game, so nothing is lost). Not allowed until set.
void AllowSilentSoundDevice(bool allowed);

// Shares the device with the other programs.
[[nodiscard]] bool SetSoundCooperativeLevel(SoundDevice* device);

// Makes a silent buffer of `bytes` bytes in the format. Refuses a size of 0, a
// buffer longer than kMaxSoundBufferSeconds, and every format but PCM with 1
// or 2 channels of 8 or 16 bits, a rate of kMinSoundBufferRate to
// kMaxSoundBufferRate Hz and a block alignment of channels * bits / 8.
[[nodiscard]] SoundBuffer* CreateSoundBuffer(SoundDevice* device, const SoundFormat& format,
                                             std::uint32_t bytes);
inline constexpr int kMaxSoundBufferSeconds = 60;
inline constexpr std::uint32_t kMinSoundBufferRate = 4000;
inline constexpr std::uint32_t kMaxSoundBufferRate = 192000;
// The largest buffer made: the longest sound in the largest format (two
// channels of 16 bits at the highest rate), 46,080,000 bytes.
inline constexpr std::uint32_t kMaxSoundBufferBytes =
    kMaxSoundBufferRate * 2 * 2 * kMaxSoundBufferSeconds;

// Gives the writable region from offset, at most bytes long (never past the
// buffer's end).
[[nodiscard]] SoundRegion LockSoundBuffer(SoundBuffer* buffer, std::uint32_t offset,
                                          std::uint32_t bytes);

// Hands the locked region back; the bytes written are converted to the
// device's format here, once.
[[nodiscard]] bool UnlockSoundBuffer(SoundBuffer* buffer, SoundRegion region,
                                     std::uint32_t bytesWritten);

// Whether the buffer sounds and whether it was lost; neither when it cannot
// be asked.
SoundBufferStatus GetSoundBufferStatus(SoundBuffer* buffer);

// Gives a lost buffer its memory back (its contents are then silence).
// Refused while another program holds the device.
[[nodiscard]] bool RestoreSoundBuffer(SoundBuffer* buffer);

// Plays the buffer once from its start to its end. A buffer that is still
// playing is left playing where it is.
bool PlaySoundBuffer(SoundBuffer* buffer);

// Ends one buffer.
void ReleaseSoundBuffer(SoundBuffer* buffer);

// Closes the device and ends every buffer made from it.
void ReleaseSoundDevice(SoundDevice* device);

}  // namespace platform

}  // namespace grindo
