/*
 * Checks how the music starts up and shuts down: which engine steps run and in what order, which
 * failures end start-up, and what is released afterwards. The cases arm a fault or spoil a file in
 * the scratch folder, call InitMusic, then look at its result, pendingError, musicObjects and the
 * recorded call log. Faults, log and music objects are global, so ResetMusicWorld runs around each
 * test, and again inside the loops that try several cases. Recording is off after a reset, so a
 * test that reads the log must call Record first.
 */
#include "audio/music.h"
#include "game/pending_error.h"
#include "music_fixture.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_music.h"
#include "platform/synth/performance.h"
#include "tests/platform/file/fifo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace grindo {

namespace {

using platform::headless::CallLog;
using platform::headless::FailAlways;
using platform::headless::FailCall;

class MusicInit : public ::testing::Test {
 protected:
  // folder_ is constructed before SetUp runs, so the current directory is already the scratch
  // folder when the files are copied in.
  void SetUp() override {
    ResetMusicWorld();
    // No sound font: these cases are about objects and texts, not sound.
    platform::headless::SetSoundFontPaths({});
    folder_.CopyGameFiles();
  }
  void TearDown() override { ResetMusicWorld(); }

  // Empties the log as well as switching recording on, so where this is called decides which calls
  // a test sees: before InitMusic for the start-up steps, after it for the release alone.
  static void Record() {
    platform::headless::ClearCallLog();
    platform::headless::SetCallRecording(true);
  }

  static bool AllFieldsEmpty() {
    const MusicObjects& m = musicObjects;
    return !m.performance && !m.loader && !m.composer && !m.musicTemplate && !m.musicStyle &&
           !m.chordMap && !m.musicSegment;
  }

  MusicFolder folder_;
};

// The whole log is compared, so an extra, missing or swapped step fails the test. LoaderGetObject
// appears three times because the template, the style and the chord map are loaded one by one.
TEST_F(MusicInit, StartsWithTheStepsInOrderAndStoresNoText) {
  Record();
  EXPECT_EQ(InitMusic(), 1);
  EXPECT_EQ(pendingError, nullptr);
  std::vector<std::string> expected = {"CreateMusicPerformance",
                                       "CreateMusicLoader",
                                       "CreateMusicComposer",
                                       "PerformanceInit",
                                       "PerformanceSetAutoDownload",
                                       "PerformanceAddPort",
                                       "LoaderEnableCache",
                                       "LoaderGetObject",
                                       "LoaderGetObject",
                                       "LoaderGetObject",
                                       "ComposeSegmentFromTemplate",
                                       "SegmentSetRepeats",
                                       "PerformancePlaySegment",
                                       "SegmentDisableTempo",
                                       "PerformanceSendTempo"};
  EXPECT_EQ(CallLog(), expected);
  EXPECT_EQ(musicObjects.musicSegment->repeats, 999u);
  EXPECT_TRUE(musicObjects.musicSegment->tempoDisabled);
  EXPECT_EQ(musicObjects.performance->tempo, 180);
}

struct FailingStep {
  const char* operation;
  // Which call of the operation fails, counted from 1; LoaderGetObject with 2 lets the template
  // load and refuses the style.
  int nth;
  const char* text;
  std::vector<std::string> released;  // what ReleaseMusic releases afterwards
};

// Each row fails one step later than the row before, so the released list grows by what the
// previous step made. When the third LoaderGetObject fails, for example, the template and the
// style are held but no chord map, and ReleaseChordMap must not appear.
TEST_F(MusicInit, EachFailingStepStoresItsTextAndWhatWasMadeIsReleased) {
  const std::vector<FailingStep> cases = {
      {"CreateMusicPerformance", 1, "Error creating DirectMusicPerformance object", {}},
      {"CreateMusicLoader", 1, "Error creating DirectMusicLoader object", {"ReleasePerformance"}},
      {"CreateMusicComposer",
       1,
       "Error creating DirectMusicComposer object",
       {"ReleaseLoader", "ReleasePerformance"}},
      {"LoaderGetObject",
       1,
       "Error loading music",
       {"ReleaseComposer", "ReleaseLoader", "ReleasePerformance"}},
      {"LoaderGetObject",
       2,
       "Error loading music",
       {"ReleaseTemplate", "ReleaseComposer", "ReleaseLoader", "ReleasePerformance"}},
      {"LoaderGetObject",
       3,
       "Error loading music",
       {"ReleaseTemplate", "ReleaseStyle", "ReleaseComposer", "ReleaseLoader",
        "ReleasePerformance"}},
      {"ComposeSegmentFromTemplate",
       1,
       "Error loading music",
       {"ReleaseTemplate", "ReleaseStyle", "ReleaseChordMap", "ReleaseComposer", "ReleaseLoader",
        "ReleasePerformance"}},
  };
  for (const FailingStep& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " #" + std::to_string(c.nth));
    // SetUp runs once for the whole test, so each row needs its own reset to drop the previous
    // fault and objects. The reset also covers the sound font setting, which is why the paths are
    // emptied again after it.
    ResetMusicWorld();
    platform::headless::SetSoundFontPaths({});
    FailCall(c.operation, c.nth);
    EXPECT_EQ(InitMusic(), 0);
    ASSERT_NE(pendingError, nullptr);
    EXPECT_STREQ(pendingError, c.text);
    // Recording starts only after the failed start-up, so the log holds nothing but what
    // ReleaseMusic does.
    Record();
    ReleaseMusic();
    std::vector<std::string> releases;
    for (const std::string& call : CallLog()) {
      // A match at position 0 keeps only names that begin with "Release"; other shutdown calls,
      // such as LoaderClearCache, are left out of the comparison.
      if (call.rfind("Release", 0) == 0) {
        releases.push_back(call);
      }
    }
    EXPECT_EQ(releases, c.released);
    EXPECT_TRUE(AllFieldsEmpty());
  }
}

// Tries each of the three files as missing, as a FIFO and as malformed text. All nine cases must
// give the same pendingError; only the line on standard error tells which file was at fault and
// why.
TEST_F(MusicInit, AMissingOrMalformedFileEndsStartUpWithErrorLoadingMusic) {
  enum class Place { kMissing, kFifo, kText };
  struct Case {
    const char* file;
    Place place;
    const char* text;  // for kText
    // An empty string makes the check ask only for the "music: FILE: " prefix, so the malformed
    // cases do not pin the parser's wording.
    const char* why;   // on standard error after "music: FILE: "
  };
  const Case cases[] = {
      {kTemplateFileName, Place::kMissing, nullptr, "cannot open the file"},
      {kStyleFileName, Place::kMissing, nullptr, "cannot open the file"},
      {kChordMapFileName, Place::kMissing, nullptr, "cannot open the file"},
      {kTemplateFileName, Place::kFifo, nullptr, "not a regular file"},
      {kStyleFileName, Place::kFifo, nullptr, "not a regular file"},
      {kChordMapFileName, Place::kFifo, nullptr, "not a regular file"},
      {kTemplateFileName, Place::kText, "", ""},
      {kStyleFileName, Place::kText, "style x\n", ""},
      {kChordMapFileName, Place::kText, "\x7f\x45LF", ""},
  };
  const char* places[] = {"missing", "FIFO", "malformed"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + places[static_cast<int>(c.place)]);
    ResetMusicWorld();
    platform::headless::SetSoundFontPaths({});
    // Puts back the file that the previous case removed or overwrote, so that just one file is bad
    // at a time.
    folder_.CopyGameFiles();
    // Declared outside the branches so that the FIFO object lives through InitMusic and
    // ReleaseMusic and is destroyed at the end of this pass, before the next one copies the files
    // again.
    std::optional<test::FifoInPlace> fifo;
    if (c.place == Place::kMissing) {
      folder_.Remove(c.file);
    } else if (c.place == Place::kFifo) {
      ASSERT_TRUE(fifo.emplace(c.file).Made());
    } else {
      folder_.Write(c.file, c.text);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(InitMusic(), 0);
    // Pushes out text that stdio may still hold, so that it lands in the capture before the
    // capture is read.
    std::fflush(stderr);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_NE(pendingError, nullptr);
    EXPECT_STREQ(pendingError, "Error loading music");
    EXPECT_NE(errors.find("music: " + std::string(c.file) + ": " + c.why), std::string::npos)
        << errors;
    EXPECT_EQ(musicObjects.musicSegment, nullptr);
    ReleaseMusic();
    EXPECT_TRUE(AllFieldsEmpty());
  }
}

TEST_F(MusicInit, APieceOfTooManyNotesEndsStartUpAndTheMessageNamesTheFiles) {
  // 256 notes a bar over 512 bars: twice the notes a piece may hold.
  std::string style = "style dense\ntempo 180\npart p channel 1 program 1\npattern p\n";
  for (int i = 0; i < 256; ++i) {
    style += "note 0 c1 0 1 100\n";
  }
  std::string form;
  // Eight sections of 64 bars make 512 bars; with 256 notes in each, the piece comes to 131072
  // notes against the limit of 65536.
  for (int i = 0; i < 8; ++i) {
    form += "section a 64 groove 1\n";
  }
  folder_.Write("Style1.sty", style);
  folder_.Write("Template1.tpl", form);
  testing::internal::CaptureStderr();
  EXPECT_EQ(InitMusic(), 0);
  std::fflush(stderr);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_STREQ(pendingError, "Error loading music");
  EXPECT_NE(errors.find("music: Style1.sty over Template1.tpl: more than 65536 notes in the piece"),
            std::string::npos)
      << errors;
}

// FailAlways stays in force until the next reset, so the MusicPlay, MusicSetTempo and ReleaseMusic
// calls after start-up must also cope with the refused step.
TEST_F(MusicInit, UntestedStepsMayFailAndStartUpStillSucceeds) {
  for (const char* operation :
       {"PerformanceInit", "PerformanceSetAutoDownload", "PerformanceAddPort", "LoaderEnableCache",
        "SegmentSetRepeats", "PerformancePlaySegment", "SegmentDisableTempo",
        "PerformanceSendTempo"}) {
    SCOPED_TRACE(operation);
    ResetMusicWorld();
    platform::headless::SetSoundFontPaths({});
    FailAlways(operation);
    EXPECT_EQ(InitMusic(), 1);
    EXPECT_EQ(pendingError, nullptr);
    MusicPlay();
    MusicSetTempo(240);
    ReleaseMusic();
    EXPECT_TRUE(AllFieldsEmpty());
  }
}

TEST_F(MusicInit, ReleaseClearsTheCacheStopsClosesDownThenReleasesInOrder) {
  ASSERT_EQ(InitMusic(), 1);
  Record();
  ReleaseMusic();
  std::vector<std::string> expected = {
      "LoaderClearCache", "PerformanceStop",   "PerformanceCloseDown", "ReleaseSegment",
      "ReleaseTemplate",  "ReleaseStyle",      "ReleaseChordMap",      "ReleaseComposer",
      "ReleaseLoader",    "ReleasePerformance"};
  EXPECT_EQ(CallLog(), expected);
  EXPECT_TRUE(AllFieldsEmpty());
  EXPECT_EQ(platform::performance::Live(), nullptr);

  platform::headless::ClearCallLog();
  ReleaseMusic();  // a second shutdown releases nothing
  EXPECT_TRUE(CallLog().empty());
}

TEST_F(MusicInit, PlayAndTempoBeforeStartUpAndAfterReleaseDoNothing) {
  Record();
  MusicPlay();
  MusicSetTempo(210);
  EXPECT_TRUE(CallLog().empty());

  ASSERT_EQ(InitMusic(), 1);
  ReleaseMusic();
  // Recording is still on from the top of the test, so the start-up and release calls are dropped
  // here; what is left can only come from the two calls below.
  platform::headless::ClearCallLog();
  MusicPlay();  // a space key-down during the shutdown's message box
  MusicSetTempo(180);
  EXPECT_TRUE(CallLog().empty());
  EXPECT_FALSE(platform::headless::LiveMusicPlaying());
}

TEST_F(MusicInit, ARefusedTempoLeavesTheTempoAsItWas) {
  ASSERT_EQ(InitMusic(), 1);
  MusicSetTempo(240);
  // Armed after start-up and the change to 240 have sent their tempos, so 300 is the one refused.
  // Both the performance's own field and the synthesizer must still say 240, which shows that
  // neither is changed ahead of the other.
  FailCall("PerformanceSendTempo");
  MusicSetTempo(300);
  EXPECT_EQ(musicObjects.performance->tempo, 240);
  EXPECT_EQ(musicObjects.performance->synth->ExternalBpm(), 240);
}

TEST_F(MusicInit, ASoundFontThatIsNoRegularFileIsPassedOverAtOnce) {
  // FluidSynth would open a FIFO the ordinary way and wait for a writer.
  const test::FifoInPlace fifo("font.sf2");
  ASSERT_TRUE(fifo.Made());
  // A FIFO, a character device and a directory: three kinds of path that exist but are not regular
  // files. With all of them passed over, start-up must still succeed and the music must run
  // silently.
  platform::headless::SetSoundFontPaths({fifo.Path(), "/dev/zero", "."});
  testing::internal::CaptureStderr();
  ASSERT_EQ(InitMusic(), 1);
  std::fflush(stderr);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(pendingError, nullptr);
  EXPECT_FALSE(platform::headless::LiveMusicHasSoundFont());
  EXPECT_TRUE(platform::headless::LiveMusicPlaying());
  EXPECT_NE(errors.find("music: no General MIDI sound font found (install timgm6mb-soundfont); "
                        "the music is silent"),
            std::string::npos)
      << errors;
}

TEST_F(MusicInit, WithoutASoundFontTheMusicStillRunsSilently) {
  ASSERT_EQ(InitMusic(), 1);
  EXPECT_FALSE(platform::headless::LiveMusicHasSoundFont());
  EXPECT_TRUE(platform::headless::LiveMusicPlaying());
  std::vector<float> samples = RenderSeconds(1.0);
  for (float s : samples) {
    ASSERT_LT(std::fabs(s), 1e-6f);
  }
  // The notes are logged although the samples are silent, which shows that the piece really
  // advances without a sound font.
  EXPECT_FALSE(platform::headless::MusicNotesPlayed().empty());
}

}  // namespace

}  // namespace grindo
