#pragma once

#include <cstdint>

#include "platform/window_handle.h"

// The sound device and its static sound buffers.
//
// Every operation that can fail returns 0 on success and non-zero on failure.
// The device is the one output device of the program (see audio_output.h: the
// music plays through it too). Buffers are made by the device and belong to
// it: releasing the device ends every buffer made from it.
namespace platform {

struct SoundDevice;
struct SoundBuffer;

// The sample format of a wave file, as its 18-byte format record holds it.
struct WaveFormat {
  std::uint16_t formatTag = 0;  // 1 = PCM, the only tag a buffer accepts
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;  // not needed to play; never checked
  std::uint16_t blockAlign = 0;      // bytes of one frame: channels * bits / 8
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;  // size of extra format bytes; ignored for PCM
};

inline constexpr std::uint16_t kWaveFormatPcm = 1;
inline constexpr int kWaveFormatBytes = 18;

// Cooperative level that shares the device with other programs.
inline constexpr int kSoundLevelNormal = 1;

// Buffer capabilities. The controls are asked for; nothing changes them.
inline constexpr std::uint32_t kSoundBufferStatic = 2;
inline constexpr std::uint32_t kSoundBufferCtrlFrequency = 32;
inline constexpr std::uint32_t kSoundBufferCtrlPan = 64;
inline constexpr std::uint32_t kSoundBufferCtrlVolume = 128;

// Status bits of a buffer.
inline constexpr std::uint32_t kSoundStatusPlaying = 1;
inline constexpr std::uint32_t kSoundStatusBufferLost = 2;

// What a buffer is made from. bufferBytes is the exact size of the buffer.
struct SoundBufferDesc {
  std::uint32_t structSize = 36;
  std::uint32_t flags = 0;
  std::uint32_t bufferBytes = 0;
  std::uint32_t reserved = 0;
  const WaveFormat* format = nullptr;
};

// Opens the default output device (44.1 or 48 kHz stereo, a small buffer).
int CreateSoundDevice(SoundDevice** device);

// Sets how the program shares the device (kSoundLevelNormal).
int SetSoundCooperativeLevel(SoundDevice* device, WindowHandle window, int level);

// Makes a silent buffer of desc.bufferBytes bytes in desc.format. Refuses a
// size of 0, a buffer longer than kMaxSoundBufferSeconds, and every format
// but PCM with 1 or 2 channels of 8 or 16 bits, a rate of kMinSoundBufferRate
// to kMaxSoundBufferRate Hz and a block alignment of channels * bits / 8.
// *buffer is null on failure.
int CreateSoundBuffer(SoundDevice* device, const SoundBufferDesc& desc, SoundBuffer** buffer);
inline constexpr int kMaxSoundBufferSeconds = 60;
inline constexpr std::uint32_t kMinSoundBufferRate = 4000;
inline constexpr std::uint32_t kMaxSoundBufferRate = 192000;
// The largest buffer made: the longest sound in the largest format (two
// channels of 16 bits at the highest rate), 46,080,000 bytes.
inline constexpr std::uint32_t kMaxSoundBufferBytes =
    kMaxSoundBufferRate * 2 * 2 * kMaxSoundBufferSeconds;

// Gives the writable region from offset, at most bytes long (never past the
// buffer's end).
int LockSoundBuffer(SoundBuffer* buffer, std::uint32_t offset, std::uint32_t bytes, void** region,
                    std::uint32_t* regionBytes);

// Hands the locked region back; the bytes written are converted to the
// device's format here, once.
int UnlockSoundBuffer(SoundBuffer* buffer, void* region, std::uint32_t bytesWritten);

// Reports kSoundStatusPlaying and kSoundStatusBufferLost.
int GetSoundBufferStatus(SoundBuffer* buffer, std::uint32_t* status);

// Gives a lost buffer its memory back (its contents are then silence).
// Refused while another program holds the device.
int RestoreSoundBuffer(SoundBuffer* buffer);

// Plays the buffer once from its start to its end (flags 0: no looping). A
// buffer that is still playing is left playing where it is.
int PlaySoundBuffer(SoundBuffer* buffer, std::uint32_t flags);

// Ends one buffer.
void ReleaseSoundBuffer(SoundBuffer* buffer);

// Closes the device and ends every buffer made from it.
void ReleaseSoundDevice(SoundDevice* device);

}  // namespace platform
