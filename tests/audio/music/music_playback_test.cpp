#include "audio/music.h"
#include "game/pending_error.h"
#include "music_fixture.h"
#include "platform/headless/headless_music.h"
#include "platform/headless/headless_sound.h"
#include "platform/music_synth.h"
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace grindo {

namespace {

using platform::headless::MusicNote;
using platform::headless::MusicNotesPlayed;

constexpr int kRate = 44100;
constexpr int kBlock = 64;  // onsets are dated to the synthesizer's block

// Two bars of rising chord tones on every beat, Am then F; its own tempo 120 so
// that a beat at 180 shows the game's tempo, not the file's.
const char kTestTemplate[] = "section a 2 groove 50\n";
const char kTestStyle[] =
    "style t\ntempo 120\npart lead channel 1 program 81 octave 4 volume 100\n"
    "pattern lead groove 1-100\n"
    "note 0 c1 0 2 100\nnote 4 c2 0 2 100\nnote 8 c3 0 2 100\nnote 12 c4 0 2 100\n";
const char kTestChordMap[] =
    "key A minor\nchord Am A 0 3 7\nchord F F 0 4 7\nstart Am\nnext Am F 1\nnext F Am 1\n";
const std::vector<int> kPassKeys = {69, 72, 76, 81, 65, 69, 72, 77};

double FramesPerBeat(double bpm) {
  return kRate * 60.0 / bpm;
}

class MusicPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMusicWorld();
    platform::headless::SetMusicSampleRate(kRate);
  }
  void TearDown() override { ResetMusicWorld(); }

  void StartTestPiece(bool withSoundFont) {
    if (!withSoundFont) {
      platform::headless::SetSoundFontPaths({});
    }
    folder_.Write(kTemplateFileName, kTestTemplate);
    folder_.Write(kStyleFileName, kTestStyle);
    folder_.Write(kChordMapFileName, kTestChordMap);
    ASSERT_EQ(InitMusic(), 1);
    ASSERT_EQ(pendingError, nullptr);
  }

  static std::vector<MusicNote> NotesFrom(size_t first) {
    const auto& all = MusicNotesPlayed();
    return std::vector<MusicNote>(all.begin() + static_cast<long>(std::min(first, all.size())),
                                  all.end());
  }

  static void ExpectBeats(const std::vector<MusicNote>& notes, double bpm) {
    for (size_t i = 1; i < notes.size(); ++i) {
      double gap = static_cast<double>(notes[i].frame - notes[i - 1].frame);
      EXPECT_NEAR(gap, FramesPerBeat(bpm), kBlock) << "between onsets " << i - 1 << " and " << i;
    }
  }

  MusicFolder folder_;
};

TEST_F(MusicPlayback, OnsetsFollow180ThenTheNewTempoFromTheMomentItIsSet) {
  StartTestPiece(false);
  RenderSeconds(3.1);  // a little over 9 beats at 180
  std::vector<MusicNote> before = MusicNotesPlayed();
  ASSERT_GE(before.size(), 9u);
  EXPECT_LE(before[0].frame, kBlock);  // the piece starts at once
  ExpectBeats(before, 180);

  // Half-way through a beat the tempo goes to 300: the rest of that beat
  // already runs at 300.
  int64_t changedAt = static_cast<int64_t>(3.1 * kRate);
  double beatDone = static_cast<double>(changedAt - before.back().frame) / FramesPerBeat(180);
  MusicSetTempo(300);
  size_t seen = MusicNotesPlayed().size();
  RenderSeconds(2.0);
  std::vector<MusicNote> after = NotesFrom(seen);
  ASSERT_GE(after.size(), 5u);
  double firstGap = static_cast<double>(after[0].frame - changedAt);
  EXPECT_NEAR(firstGap, (1 - beatDone) * FramesPerBeat(300), 2 * kBlock);
  ExpectBeats(after, 300);
}

TEST_F(MusicPlayback, TheSameTempoSentOnEveryTitleFrameKeepsTheBeat) {
  StartTestPiece(false);
  std::vector<float> frame(2 * kRate / 60);
  for (int i = 0; i < 5 * 60; ++i) {
    MusicSetTempo(180);
    platform::headless::RenderMusic(frame.data(), kRate / 60);
  }
  const auto& notes = MusicNotesPlayed();
  ASSERT_GE(notes.size(), 14u);
  ExpectBeats(notes, 180);
  // No drift either: the 15th beat comes 14 beats after the first.
  EXPECT_NEAR(static_cast<double>(notes[14].frame - notes[0].frame), 14 * FramesPerBeat(180),
              kBlock);
}

TEST_F(MusicPlayback, PlayRestartsFromTheBeginningAtTheLastTempo) {
  StartTestPiece(false);
  MusicSetTempo(240);
  RenderSeconds(1.05);  // just into the second bar
  ASSERT_NE(MusicNotesPlayed().back().key, kPassKeys[0]);
  size_t seen = MusicNotesPlayed().size();
  int64_t restartAt = static_cast<int64_t>(1.05 * kRate);
  MusicPlay();
  RenderSeconds(2.1);  // one pass at 240 is 2 s
  std::vector<MusicNote> after = NotesFrom(seen);
  ASSERT_GE(after.size(), kPassKeys.size());
  EXPECT_LE(after[0].frame - restartAt, kBlock);
  for (size_t i = 0; i < kPassKeys.size(); ++i) {
    EXPECT_EQ(after[i].key, kPassKeys[i]) << "note " << i;
  }
  ExpectBeats(after, 240);
}

TEST_F(MusicPlayback, ARestartLeavesNoNoteHanging) {
  // A held chord from the second beat on; the piece starts with a beat of rest.
  folder_.Write(kTemplateFileName, kTestTemplate);
  folder_.Write(kStyleFileName,
                "style t\ntempo 180\npart pad channel 1 program 51\npattern pad\n"
                "note 4 c1 0 28 100\nnote 4 c2 0 28 100\nnote 4 c3 0 28 100\n");
  folder_.Write(kChordMapFileName, kTestChordMap);
  ASSERT_EQ(InitMusic(), 1);
  ASSERT_TRUE(platform::headless::LiveMusicHasSoundFont());
  RenderSeconds(1.0);
  ASSERT_GT(platform::headless::LiveMusicVoices(), 0);
  MusicPlay();
  RenderSeconds(0.1);  // still in the opening rest
  EXPECT_EQ(platform::headless::LiveMusicVoices(), 0);
  RenderSeconds(0.4);
  EXPECT_GT(platform::headless::LiveMusicVoices(), 0);
}

TEST_F(MusicPlayback, ThePassesEndInSilenceAndPlayStartsTheCountAgain) {
  StartTestPiece(true);
  ASSERT_TRUE(platform::headless::LiveMusicHasSoundFont());
  // Three passes in all at 300 beats per minute: 1.6 s each.
  music::SegmentSetRepeats(musicObjects.musicSegment, 2);
  MusicSetTempo(300);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first play" : "after a restart mid-way");
    platform::headless::ClearMusicNotesPlayed();
    MusicPlay();
    std::vector<float> music = RenderSeconds(4.7);
    ASSERT_EQ(MusicNotesPlayed().size(), 3 * kPassKeys.size());
    for (size_t i = 0; i < MusicNotesPlayed().size(); ++i) {
      EXPECT_EQ(MusicNotesPlayed()[i].key, kPassKeys[i % kPassKeys.size()]);
    }
    ExpectBeats(MusicNotesPlayed(), 300);  // also across the pass boundaries
    float loudest = 0;
    for (float s : music) {
      loudest = std::max(loudest, std::fabs(s));
    }
    EXPECT_GT(loudest, 0.01f);
    RenderSeconds(2.0);  // the last notes and the reverb die away
    std::vector<float> tail = RenderSeconds(1.0);
    EXPECT_EQ(MusicNotesPlayed().size(), 3 * kPassKeys.size());
    EXPECT_FALSE(platform::headless::LiveMusicPlaying());
    for (float s : tail) {
      ASSERT_LT(std::fabs(s), 1e-4f);
    }
    if (round == 0) {
      // Mid-way through a new first pass, the next play must count three again.
      MusicPlay();
      RenderSeconds(0.9);
    }
  }
}

TEST_F(MusicPlayback, ClosingAnEarlierPerformanceLeavesTheOneThatRendersNowPlaying) {
  platform::SoundDevice* device = platform::CreateSoundDevice();
  ASSERT_NE(device, nullptr);
  platform::headless::SetMusicSampleRate(0);  // the device's rate, as the game runs
  StartTestPiece(false);
  // A second performance takes over the output and plays the same piece.
  platform::MusicPerformance* second = platform::CreateMusicPerformance();
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(platform::PerformanceInit(second));
  platform::MidiPlay play;
  play.file = musicObjects.musicSegment->midiFile.data();
  play.bytes = musicObjects.musicSegment->midiFile.size();
  play.passes = static_cast<int>(musicObjects.musicSegment->repeats) + 1;
  play.outsideTempo = true;
  play.fallbackTempo = musicObjects.musicSegment->ownTempo;
  ASSERT_TRUE(platform::PerformancePlaySegment(second, play));
  platform::PerformanceCloseDown(musicObjects.performance);

  platform::headless::ClearMusicNotesPlayed();
  std::vector<float> out(2 * 4096);
  for (int pull = 0; pull < 20; ++pull) {
    platform::headless::PullOutput(out.data(), 4096);
  }
  EXPECT_FALSE(MusicNotesPlayed().empty());

  platform::PerformanceCloseDown(second);
  platform::Release(second);
  platform::ReleaseSoundDevice(device);
  platform::headless::ResetHeadlessSound();
}

TEST_F(MusicPlayback, TheGameTuneStaysUnderTheEffectsWithoutClipping) {
  folder_.CopyGameFiles();
  ASSERT_EQ(InitMusic(), 1);
  for (double bpm : {180.0, 300.0}) {
    MusicSetTempo(bpm);
    MusicPlay();
    std::vector<float> music = RenderSeconds(20);
    float peak = 0;
    double energy = 0;
    for (float s : music) {
      peak = std::max(peak, std::fabs(s));
      energy += static_cast<double>(s) * s;
    }
    double rms = std::sqrt(energy / static_cast<double>(music.size()));
    EXPECT_LT(peak, 0.5f) << bpm;  // under -6 dBFS
    EXPECT_GT(rms, 0.01) << bpm;   // and clearly there
  }
}

}  // namespace

}  // namespace grindo
