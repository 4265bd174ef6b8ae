#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/synth/synthesizer.h"
#include "tests/scratch_folder.h"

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

// Bytes no sound font begins with: FluidSynth refuses them with errors of its
// own (and its DLS loader with one through GLib).
std::string BrokenFont(const ScratchFolder& folder) {
  return folder.Write("broken.sf2", std::string(4096, 'x'));
}

// The text without the clock times GLib puts in its lines (" 03:25:48.468:").
std::string WithoutClockTimes(const std::string& text) {
  const std::string shape = " 00:00:00.";
  std::string kept;
  for (size_t at = 0; at < text.size();) {
    bool isTime = at + shape.size() < text.size();
    for (size_t i = 0; isTime && i < shape.size(); ++i) {
      const char c = text[at + i];
      isTime = shape[i] == '0' ? std::isdigit(static_cast<unsigned char>(c)) != 0 : c == shape[i];
    }
    if (!isTime) {
      kept += text[at++];
      continue;
    }
    at += shape.size();
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
      ++at;
    }
  }
  return kept;
}

// What a Create says, clock times left out.
std::string SaidByCreate(platform::synth::MusicSynth& synth,
                         const std::vector<std::string>& fonts) {
  testing::internal::CaptureStderr();
  std::string warning;
  EXPECT_TRUE(synth.Create(kRate, fonts, warning));
  EXPECT_FALSE(synth.HasSoundFont());
  EXPECT_FALSE(warning.empty());
  return WithoutClockTimes(testing::internal::GetCapturedStderr());
}

TEST(MusicSynthTest, WhatABrokenFontsLoadSaysIsShownOnlyAtTheMusicStep) {
  const ScratchFolder folder;
  const std::vector<std::string> fonts = {BrokenFont(folder)};
  testing::internal::CaptureStderr();
  platform::synth::PrepareSynth(kRate, fonts);
  platform::synth::WaitForPreparedSynth();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "before the music step";

  platform::synth::MusicSynth ahead;
  const std::string said = SaidByCreate(ahead, fonts);
  EXPECT_EQ(said.rfind("fluidsynth: ", 0), 0u) << said;
  platform::synth::MusicSynth onTheSpot;
  EXPECT_EQ(said, SaidByCreate(onTheSpot, fonts)) << "all of it, as a load on the spot says it";
}

// A start-up that ends before its music step: however far the load got, the
// process ends with nothing of it seen, given up by the message box or not.
TEST(MusicSynthDeathTest, AStartUpEndingBeforeTheMusicStepShowsNothingOfTheLoad) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ScratchFolder folder;
  const std::vector<std::string> fonts = {BrokenFont(folder), BrokenFont(folder)};
  enum class End { GivenUp, AfterTheLoad, AtOnce };
  for (const End end : {End::GivenUp, End::AfterTheLoad, End::AtOnce}) {
    EXPECT_EXIT(
        {
          platform::synth::PrepareSynth(kRate, fonts);
          if (end == End::GivenUp) {
            platform::synth::AbandonPreparedSynth();
          } else if (end == End::AfterTheLoad) {
            platform::synth::WaitForPreparedSynth();
          }
          std::exit(0);
        },
        testing::ExitedWithCode(0), "^$")
        << "end " << static_cast<int>(end);
  }
}

}  // namespace

}  // namespace grindo
