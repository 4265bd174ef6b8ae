#include <SDL.h>

#include <cstdio>

#include "platform/common/mixer.h"
#include "platform/common/printable_text.h"
#include "platform/common/startup_trace.h"
#include "platform/sound.h"

namespace grindo {

// The sound device on SDL's own audio: one device opened with a callback
// that runs the shared mixer, which pulls the effects' voices and the music
// source together. SDL converts the mixer's 48 kHz stereo float to whatever
// the sound card takes.
namespace platform {

struct SoundDevice {
  SDL_AudioDeviceID id = 0;  // 0: the silent device, which nothing pulls
};

namespace {

SoundDevice* openDevice = nullptr;
bool silentAllowed = false;

void MixCallback(void* /*user*/, Uint8* stream, int length) {
  const int frames = length / static_cast<int>(2 * sizeof(float));
  mixer::Mix(reinterpret_cast<float*>(stream), frames);
}

SDL_AudioDeviceID OpenOutput(int* sampleRate, int* bufferFrames) {
  SDL_AudioSpec wanted{};
  wanted.freq = mixer::kDeviceSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = mixer::kDeviceBufferFrames;
  wanted.callback = MixCallback;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to the card, so the mixer always sees
  // exactly the format it asked for.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  *sampleRate = obtained.freq;
  *bufferFrames = obtained.samples;
  return id;
}

// The mixer at the device's own format, never pulled.
SoundDevice* OpenSilentDevice() {
  std::fprintf(stderr, "grindo-molax: no sound output (%s); muted, the game plays on silently\n",
               PrintableText(SDL_GetError()).c_str());
  mixer::OpenDevice(mixer::kDeviceSampleRate, mixer::kDeviceBufferFrames);
  openDevice = new SoundDevice{0};
  return openDevice;
}

}  // namespace

void AllowSilentSoundDevice(bool allowed) {
  silentAllowed = allowed;
}

SoundDevice* CreateSoundDevice() {
  startup_trace::Mark("sounds-begin");
  if (openDevice != nullptr) {
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return silentAllowed ? OpenSilentDevice() : nullptr;
  }
  int sampleRate = 0;
  int bufferFrames = 0;
  SDL_AudioDeviceID id = OpenOutput(&sampleRate, &bufferFrames);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return silentAllowed ? OpenSilentDevice() : nullptr;
  }
  mixer::OpenDevice(sampleRate, bufferFrames);
  openDevice = new SoundDevice{id};
  SDL_PauseAudioDevice(id, 0);
  return openDevice;
}

// SDL shares the device with other programs on its own: always granted.
bool SetSoundCooperativeLevel(SoundDevice* /*device*/) {
  return true;
}

SoundBuffer* CreateSoundBuffer(SoundDevice* device, const SoundFormat& format,
                               std::uint32_t bytes) {
  if (device == nullptr || device != openDevice) {
    return nullptr;
  }
  return mixer::CreateBuffer(format, bytes);
}

SoundRegion LockSoundBuffer(SoundBuffer* buffer, std::uint32_t offset, std::uint32_t bytes) {
  return mixer::LockBuffer(buffer, offset, bytes);
}

bool UnlockSoundBuffer(SoundBuffer* buffer, SoundRegion region, std::uint32_t bytesWritten) {
  return mixer::UnlockBuffer(buffer, region, bytesWritten);
}

SoundBufferStatus GetSoundBufferStatus(SoundBuffer* buffer) {
  return buffer != nullptr ? mixer::BufferStatus(*buffer) : SoundBufferStatus{};
}

// SDL never takes a buffer's memory away, so there is nothing to give back.
bool RestoreSoundBuffer(SoundBuffer* /*buffer*/) {
  return true;
}

bool PlaySoundBuffer(SoundBuffer* buffer) {
  return mixer::PlayBuffer(buffer);
}

void ReleaseSoundBuffer(SoundBuffer* buffer) {
  mixer::DestroyBuffer(buffer);
}

void ReleaseSoundDevice(SoundDevice* device) {
  if (device == nullptr || device != openDevice) {
    return;
  }
  // Closing waits for a running callback, so the buffers can go after it.
  if (openDevice->id != 0) {
    SDL_CloseAudioDevice(openDevice->id);
  }
  mixer::CloseDevice();
  if (openDevice->id != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  delete openDevice;
  openDevice = nullptr;
}

}  // namespace platform

}  // namespace grindo
