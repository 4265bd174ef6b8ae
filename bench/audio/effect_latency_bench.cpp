// How long an effect takes from PlayEffect to its first sample leaving the
// mixer, on the headless device pulled in blocks of the device's real buffer
// size, as the real device's callback pulls them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_effects.h"
#include "platform/headless/headless_sound.h"
#include "tests/audio/wav_fixture.h"

namespace grindo {

namespace {

// 100 ms of a constant 16-bit mono tone at 44.1 kHz, resampled by the device.
std::string EffectFile() {
  return wav::PcmWave(1, 44100, 16, wav::Samples16(std::vector<std::int16_t>(4410, 8000)));
}

// The five effects made from that file in a folder of their own.
class EffectsOnHeadlessDevice {
 public:
  EffectsOnHeadlessDevice() {
    for (const char* name : kSoundFiles) {
      folder_.Write(name, EffectFile());
    }
    ok_ = InitSoundEffects(nullptr) == 1;
  }
  ~EffectsOnHeadlessDevice() { ReleaseSoundEffects(); }
  bool ok() const { return ok_; }

 private:
  TempFolder folder_;
  bool ok_ = false;
};

// Pulls device-sized blocks until the effect is heard; counts the silent
// frames mixed before it, then lets it play out.
void BM_PlayEffectToFirstSample(benchmark::State& state) {
  EffectsOnHeadlessDevice effects;
  if (!effects.ok()) {
    state.SkipWithError("sound set-up failed");
    return;
  }
  const int block = platform::headless::OutputBufferFrames();
  std::vector<float> out(2 * block);
  std::int64_t delayFrames = 0;
  std::int64_t plays = 0;
  for (auto _ : state) {
    PlayEffect(SoundId::Drip);
    std::int64_t silent = 0;
    bool heard = false;
    while (!heard) {
      platform::headless::PullOutput(out.data(), block);
      for (int i = 0; i < block && !heard; ++i) {
        heard = out[2 * i] != 0.0f;
        silent += heard ? 0 : 1;
      }
    }
    delayFrames += silent;
    ++plays;
    state.PauseTiming();
    while (!platform::headless::PlayingVoices().empty()) {
      platform::headless::PullOutput(out.data(), block);
    }
    state.ResumeTiming();
  }
  state.counters["delay_frames"] = static_cast<double>(delayFrames) / static_cast<double>(plays);
  state.counters["buffer_frames"] = block;
  // The request waits at most one device block for the next callback.
  state.counters["worst_ms"] = 1000.0 * block / 48000.0 + 1000.0 * delayFrames / plays / 48000.0;
}
BENCHMARK(BM_PlayEffectToFirstSample);

// The cost of the request itself: one status query and one play request.
void BM_PlayEffectWhileSounding(benchmark::State& state) {
  EffectsOnHeadlessDevice effects;
  if (!effects.ok()) {
    state.SkipWithError("sound set-up failed");
    return;
  }
  PlayEffect(SoundId::Drip);
  for (auto _ : state) {
    PlayEffect(SoundId::Drip);
  }
}
BENCHMARK(BM_PlayEffectWhileSounding);

}  // namespace

}  // namespace grindo
