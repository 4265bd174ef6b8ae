// How long an effect takes from PlayEffect to its first sample leaving the
// mixer, on the headless device pulled in blocks of the device's real buffer
// size, as the real device's callback pulls them.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/sound_effects.h"
#include "game/sound_calls.h"
#include "platform/headless/headless_sound.h"

namespace {

std::string Le16(std::uint32_t v) {
  return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}
std::string Le32(std::uint32_t v) {
  return Le16(v & 0xFFFF) + Le16(v >> 16);
}

// 100 ms of a constant 16-bit mono tone at 44.1 kHz, resampled by the device.
std::string EffectFile() {
  const std::uint32_t frames = 4410;
  std::string samples;
  for (std::uint32_t i = 0; i < frames; ++i) {
    samples += Le16(8000);
  }
  std::string body = "WAVEfmt " + Le32(16) + Le16(1) + Le16(1) + Le32(44100) + Le32(88200) +
                     Le16(2) + Le16(16) + "data" + Le32(frames * 2) + samples;
  return "RIFF" + Le32(static_cast<std::uint32_t>(body.size())) + body;
}

class EffectsOnHeadlessDevice {
 public:
  EffectsOnHeadlessDevice() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "grindo-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    std::filesystem::current_path(folder_);
    for (const char* name : kSoundFiles) {
      std::ofstream(name, std::ios::binary) << EffectFile();
    }
    ok_ = InitSoundEffects(nullptr) == 1;
  }
  ~EffectsOnHeadlessDevice() {
    ReleaseSoundEffects();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  bool ok() const { return ok_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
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
    PlayEffect(Drip);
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
  PlayEffect(Drip);
  for (auto _ : state) {
    PlayEffect(Drip);
  }
}
BENCHMARK(BM_PlayEffectWhileSounding);

}  // namespace
