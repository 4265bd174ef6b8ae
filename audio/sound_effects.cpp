#include "audio/sound_effects.h"

#include <cstddef>
#include <cstdint>

#include "assets/data_files.h"
#include "audio/wave_data.h"
#include "game/pending_error.h"

namespace grindo {

namespace {

// Makes the effect's buffer and fills it once with the file's samples.
int MakeEffectBuffer(int id, const WaveData& wave) {
  const std::uint32_t bytes = wave.DataSize();
  WaveFormat format;  // all zero, and stays so when the wave did not load
  wave.ReadFormat(format);

  platform::SoundBuffer*& buffer = soundEffects.soundBuffers[id];
  buffer = platform::CreateSoundBuffer(soundEffects.soundDevice, BufferFormatOf(format), bytes);
  if (buffer == nullptr) {
    pendingError = "CreateBuffer FAILED";
    return 0;
  }
  const platform::SoundRegion region = platform::LockSoundBuffer(buffer, 0, bytes);
  if (region.bytes == nullptr) {
    pendingError = "Error Loading Sound";
    return 0;
  }
  const std::uint32_t count = wave.ReadData(region.bytes, region.size);
  if (!platform::UnlockSoundBuffer(buffer, region, count)) {
    pendingError = "Error Loading Sound";
    return 0;
  }
  return 1;
}

}  // namespace

// The data list holds the wave files in sound order: each file's place there
// is its SoundId.
#define GRINDO_CHECK_SOUND(name, index)                             \
  static_assert(static_cast<std::size_t>(SoundId::name) == (index), \
                #name " is not in its sound's place in the data list");
GRINDO_EACH_SOUND_FILE(GRINDO_CHECK_SOUND)
#undef GRINDO_CHECK_SOUND
static_assert(kSoundFileNames.size() == kSoundCount, "one wave file per sound effect");

const std::array<const char*, kSoundCount> kSoundFiles = kSoundFileNames;

int InitSoundEffects(platform::WindowHandle /*window*/) {
  // The window is not needed to share the device here.
  soundEffects.soundDevice = platform::CreateSoundDevice();
  if (soundEffects.soundDevice == nullptr) {
    pendingError = "DirectSoundCreate FAILED";
    return 0;
  }
  if (!platform::SetSoundCooperativeLevel(soundEffects.soundDevice)) {
    // The same text as the display's cooperative-level failure.
    pendingError = "SetCooperativeLevel FAILED";
    return 0;
  }
  return LoadSoundEffects();
}

int LoadSoundEffects() {
  // Destroyed on every return, so no wave data outlives the set-up.
  WaveData waves[kSoundCount];
  for (int id = 0; id < kSoundCount; ++id) {
    waves[id].Load(kSoundFiles[id]);  // not tested: a missing file shows as a size of 0
  }
  for (int id = 0; id < kSoundCount; ++id) {
    if (MakeEffectBuffer(id, waves[id]) == 0) {
      return 0;
    }
  }
  return 1;
}

void PlayEffect(SoundId effect) {
  const int id = SoundIndex(effect);
  if (id < 0 || id >= kSoundCount || soundEffects.soundBuffers[id] == nullptr) {
    return;
  }
  if (platform::GetSoundBufferStatus(soundEffects.soundBuffers[id]).lost) {
    RestoreSounds();
  }
  // A failed reload can leave the slot empty.
  if (soundEffects.soundBuffers[id] != nullptr) {
    // Still sounding: the platform leaves it where it is, so an effect is
    // never restarted and never gets a second voice.
    platform::PlaySoundBuffer(soundEffects.soundBuffers[id]);
  }
}

int RestoreSounds() {
  for (platform::SoundBuffer* buffer : soundEffects.soundBuffers) {
    if (buffer != nullptr && !platform::RestoreSoundBuffer(buffer)) {
      return 0;  // the device is still taken: a later request tries again
    }
  }
  for (platform::SoundBuffer*& buffer : soundEffects.soundBuffers) {
    if (buffer != nullptr) {
      platform::ReleaseSoundBuffer(buffer);
      buffer = nullptr;
    }
  }
  return LoadSoundEffects();
}

void ReleaseSoundEffects() {
  if (soundEffects.soundDevice != nullptr) {
    platform::ReleaseSoundDevice(soundEffects.soundDevice);
    soundEffects.soundDevice = nullptr;
  }
  // The buffers ended with their device.
  for (platform::SoundBuffer*& buffer : soundEffects.soundBuffers) {
    buffer = nullptr;
  }
}

void ResetSoundEffects() {
  ReleaseSoundEffects();
}

}  // namespace grindo
