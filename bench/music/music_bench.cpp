#include "audio/music.h"
#include "audio/music/composer.h"
#include "music_fixture.h"
#include "platform/headless/headless_music.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace grindo {

namespace {

constexpr int kRate = 48000;          // the device rate the game opens
constexpr int kCallbackFrames = 512;  // a typical audio callback

// InitMusic as the game runs it: the three files, the sound font, the
// composition, the first play.
void BM_InitMusic(benchmark::State& state) {
  MusicFolder folder;
  folder.CopyGameFiles();
  platform::headless::SetMusicSampleRate(kRate);
  for (auto _ : state) {
    benchmark::DoNotOptimize(InitMusic());
    state.PauseTiming();
    ReleaseMusic();
    state.ResumeTiming();
  }
  state.SetLabel("sound font load + composition");
}
BENCHMARK(BM_InitMusic)->Unit(benchmark::kMillisecond);

// The composer alone, from parsed files to MIDI bytes.
void BM_ComposeOnly(benchmark::State& state) {
  using namespace music;
  TemplateData form;
  StyleData style;
  ChordMapData harmony;
  std::string error;
  ParseTemplate(GameMusicFile(kTemplateFileName), form, error);
  ParseStyle(GameMusicFile(kStyleFileName), style, error);
  ParseChordMap(GameMusicFile(kChordMapFileName), harmony, error);
  for (auto _ : state) {
    Piece piece;
    ComposePiece(style, form, harmony, 1, 1, piece, error);
    benchmark::DoNotOptimize(WriteMidiFile(piece));
  }
}
BENCHMARK(BM_ComposeOnly)->Unit(benchmark::kMicrosecond);

// One second of the game's tune at 300 beats per minute, rendered in callback
// sized blocks: the time per iteration over one second is the CPU share of
// playing it in real time.
void BM_RenderOneSecondAt300(benchmark::State& state) {
  MusicFolder folder;
  folder.CopyGameFiles();
  platform::headless::SetMusicSampleRate(kRate);
  InitMusic();
  MusicSetTempo(300);
  std::vector<float> block(2 * kCallbackFrames);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kCallbackFrames) {
      platform::headless::RenderMusic(block.data(), std::min(kCallbackFrames, kRate - done));
    }
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["cpu_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ReleaseMusic();
}
BENCHMARK(BM_RenderOneSecondAt300)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace grindo
