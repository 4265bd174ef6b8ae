// Feeds arbitrary bytes to WaveData as a file, then does what the sound
// effects' set-up does with it: format, size, a headless buffer of that
// size, the samples read into its locked region and converted at unlock.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/wave_data.h"
#include "platform/headless/headless_sound.h"
#include "platform/sound.h"

namespace grindo {

namespace {

const std::string& ScratchFile() {
  static const std::string name = "/tmp/fuzz_wave_data_" + std::to_string(getpid()) + ".wav";
  return name;
}

bool WriteScratch(const std::uint8_t* bytes, std::size_t size) {
  std::FILE* file = std::fopen(ScratchFile().c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  std::fwrite(bytes, 1, size, file);
  std::fclose(file);
  return true;
}

platform::SoundDevice* Device() {
  static platform::SoundDevice* device = platform::CreateSoundDevice();
  return device;
}

void FillBuffer(const WaveData& wave) {
  WaveFormat format;
  wave.ReadFormat(format);
  platform::SoundBuffer* buffer =
      platform::CreateSoundBuffer(Device(), BufferFormatOf(format), wave.DataSize());
  if (buffer == nullptr) {
    return;
  }
  const platform::SoundRegion region = platform::LockSoundBuffer(buffer, 0, wave.DataSize());
  if (region.bytes != nullptr) {
    if (platform::UnlockSoundBuffer(buffer, region, wave.ReadData(region.bytes, region.size))) {
      platform::PlaySoundBuffer(buffer);
    }
    float out[2 * 64];
    platform::headless::PullOutput(out, 64);
  }
  platform::ReleaseSoundBuffer(buffer);
}

}  // namespace

}  // namespace grindo

using namespace grindo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (!WriteScratch(bytes, size)) {
    return 0;
  }
  WaveData wave;
  wave.Load(ScratchFile().c_str());
  std::remove(ScratchFile().c_str());  // the block holds the bytes now
  // A small fixed capacity and one the size claims (kept within memory).
  std::vector<std::uint8_t> small(7);
  wave.ReadData(small.data(), static_cast<std::uint32_t>(small.size()));
  if (wave.DataSize() <= (1u << 16)) {
    FillBuffer(wave);
  }
  return 0;
}
