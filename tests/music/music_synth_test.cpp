#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/synth/synthesizer.h"

namespace grindo {

// The synthesizer made ahead on a thread of its own, as the game's start-up
// does while its window comes up, against one made on the spot.
namespace {

constexpr int kRate = 48000;

// One track: a piano middle C for a beat at 120 beats a minute, then a chord.
std::vector<std::uint8_t> TinyMidiFile() {
  const std::vector<std::uint8_t> events = {
      0x00, 0xC0, 0x00,        // piano
      0x00, 0x90, 0x3C, 0x64,  // C on
      0x60, 0x80, 0x3C, 0x00,  // a beat later off
      0x00, 0x90, 0x40, 0x50,  // E and G on
      0x00, 0x90, 0x43, 0x50,  //
      0x60, 0x80, 0x40, 0x00,  // off
      0x00, 0x80, 0x43, 0x00,  //
      0x00, 0xFF, 0x2F, 0x00,  // end of track
  };
  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                                    1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0};
  file.push_back(static_cast<std::uint8_t>(events.size()));
  for (std::uint8_t byte : events) {
    file.push_back(byte);
  }
  return file;
}

std::vector<float> OneSecondOf(platform::synth::MusicSynth& synth) {
  const std::vector<std::uint8_t> file = TinyMidiFile();
  synth.Play(file.data(), file.size(), 1, 0);
  std::vector<float> samples(2 * kRate);
  for (int done = 0; done < kRate; done += 512) {
    synth.Render(samples.data() + 2 * done, std::min(512, kRate - done));
  }
  return samples;
}

TEST(MusicSynthTest, ASynthesizerMadeAheadPlaysExactlyAsOneMadeOnTheSpot) {
  const std::vector<std::string> fonts = platform::synth::DefaultSoundFontPaths();
  platform::synth::PrepareSynth(kRate, fonts);
  std::string warning;
  platform::synth::MusicSynth ahead;
  ASSERT_TRUE(ahead.Create(kRate, fonts, warning));
  if (!ahead.HasSoundFont()) {
    GTEST_SKIP() << warning;
  }
  platform::synth::MusicSynth onTheSpot;
  ASSERT_TRUE(onTheSpot.Create(kRate, fonts, warning));
  ASSERT_TRUE(onTheSpot.HasSoundFont());
  EXPECT_EQ(ahead.SampleRate(), kRate);
  const std::vector<float> heard = OneSecondOf(ahead);
  EXPECT_EQ(heard, OneSecondOf(onTheSpot));
  float loudest = 0;
  for (float sample : heard) {
    loudest = std::max(loudest, std::abs(sample));
  }
  EXPECT_GT(loudest, 0.01f);
}

}  // namespace

}  // namespace grindo
