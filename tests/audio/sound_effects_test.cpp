/*
 * These tests run the game's sound effects from wave files on disk to the samples mixed by the
 * headless device. The fixture writes one small file per effect into a temporary current
 * directory, and a test then spoils a file, injects a platform fault or marks buffers lost before
 * it sets up or plays. Each effect has its own constant level and length, so one pulled sample
 * tells which effect is heard. Set-up reports through its return value and pendingError, while
 * playing reports through pendingError alone. Both act on the global soundEffects, so Reset has to
 * run between cases.
 */
#include "audio/sound_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/pending_error.h"
#include "platform/common/mixer.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_sound.h"
#include "tests/audio/wav_fixture.h"
#include "tests/platform/file/fifo.h"

namespace grindo {

namespace {

namespace headless = platform::headless;
using enum SoundId;

// Each effect's file: a constant level of its own, a length of its own.
std::int16_t LevelOf(int id) {
  // Gives 1000 for id 0 up to 5000 for id 4.
  return static_cast<std::int16_t>(1000 * (id + 1));
}
// Gives 200 frames for id 0 up to 600 for id 4, so a buffer made from the wrong file is also
// noticed by its size.
int FramesOf(int id) {
  return 200 + 100 * id;
}

// Dividing by 32768 is exact in a float, so tests can compare a single effect with EXPECT_EQ.
float Heard(int id) {
  return static_cast<float>(LevelOf(id)) / 32768.0f;  // unity gain
}

int FramesOf(SoundId id) {
  return FramesOf(SoundIndex(id));
}

float Heard(SoundId id) {
  return Heard(SoundIndex(id));
}

// Already at the device's 48000 Hz, so nothing is resampled and a voice's position counts frames
// of the file.
std::string EffectFile(int id) {
  return wav::PcmWave(1, 48000, 16,
                      wav::Samples16(std::vector<std::int16_t>(FramesOf(id), LevelOf(id))));
}

// The folder is a member, so it is the current directory before SetUp runs and stays so until
// after TearDown. The sound files can therefore be written and opened by their bare names.
class SoundEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    for (int id = 0; id < kSoundCount; ++id) {
      folder.Write(kSoundFiles[id], EffectFile(id));
    }
  }
  void TearDown() override { Reset(); }

  // Also called inside loops, where a leftover device, fault or error text would decide the next
  // case. Code that gains new global state needs it cleared here too.
  static void Reset() {
    ResetSoundEffects();
    headless::ResetHeadlessSound();
    headless::ResetFaults();
    headless::SetCallRecording(false);
    headless::ClearCallLog();
    pendingError = nullptr;
  }

  // The left channel of the next `frames` frames.
  static std::vector<float> PullLeft(int frames) {
    std::vector<float> stereo(2 * frames);
    headless::PullOutput(stereo.data(), frames);
    std::vector<float> left(frames);
    for (int i = 0; i < frames; ++i) {
      // The left side is enough, since a mono effect is the same on both.
      left[i] = stereo[2 * i];
    }
    return left;
  }

  // The log covers just the calls made while recording is on. Tests switch it on after set-up, so
  // the buffers created there are not counted.
  static int CountCalls(const std::string& name) {
    int count = 0;
    for (const std::string& call : headless::CallLog()) {
      count += call == name ? 1 : 0;
    }
    return count;
  }

  TempFolder folder;
};

TEST_F(SoundEffectsTest, StartUpMakesFiveSilentBuffersFromTheFiles) {
  ASSERT_EQ(InitSoundEffects(nullptr), 1);
  EXPECT_EQ(pendingError, nullptr);
  ASSERT_NE(soundEffects.soundDevice, nullptr);
  const std::vector<headless::VoiceView> buffers = headless::SoundBuffers();
  ASSERT_EQ(buffers.size(), 5u);
  for (int id = 0; id < kSoundCount; ++id) {
    SCOPED_TRACE(id);
    // The headless list is in order of creation, so this also shows that buffers are made in id
    // order.
    EXPECT_EQ(buffers[id].buffer, soundEffects.soundBuffers[id]);
    EXPECT_EQ(buffers[id].byteCount, 2u * FramesOf(id));
    EXPECT_FALSE(buffers[id].playing);
  }
  EXPECT_EQ(PullLeft(4), std::vector<float>(4, 0.0f));
}

TEST_F(SoundEffectsTest, EveryFileIsNeededAndNoneIsCreated) {
  // With file 2 missing, buffers 0 and 1 are made, the third fails and nothing later is tried,
  // leaving 2.
  for (int missing = 0; missing < kSoundCount; ++missing) {
    SCOPED_TRACE(kSoundFiles[missing]);
    folder.Remove(kSoundFiles[missing]);
    EXPECT_EQ(InitSoundEffects(nullptr), 0);
    EXPECT_STREQ(pendingError, "CreateBuffer FAILED");
    // Opening for reading must not leave an empty file behind.
    EXPECT_FALSE(folder.Exists(kSoundFiles[missing]));
    // The buffers made before the failure stay until the release.
    EXPECT_EQ(headless::SoundBuffers().size(), static_cast<std::size_t>(missing));
    Reset();
    // Put back so that the next round lacks one file and not two.
    folder.Write(kSoundFiles[missing], EffectFile(missing));
  }
}

TEST_F(SoundEffectsTest, AFifoInPlaceOfASoundIsRefusedAtOnceLikeAMissingFile) {
  for (int id = 0; id < kSoundCount; ++id) {
    SCOPED_TRACE(kSoundFiles[id]);
    {
      // Opening a FIFO to read normally waits for a writer, so set-up without a check would hang
      // here. The block ends this object before the ordinary file is written again.
      const test::FifoInPlace fifo((folder.Path() / kSoundFiles[id]).string());
      ASSERT_TRUE(fifo.Made());
      EXPECT_EQ(InitSoundEffects(nullptr), 0);
      EXPECT_STREQ(pendingError, "CreateBuffer FAILED");
      EXPECT_EQ(headless::SoundBuffers().size(), static_cast<std::size_t>(id));
      Reset();
    }
    folder.Write(kSoundFiles[id], EffectFile(id));
  }
}

TEST_F(SoundEffectsTest, TheFilesAverageRateIsNotChecked) {
  std::string format = wav::PcmFormatBody(1, 48000, 16);
  // The average rate follows the tag (2 bytes), the channels (2) and the sample rate (4), so it
  // starts at offset 8. The length 4 is given because the literal contains zero bytes.
  format.replace(8, 4, std::string("\x01\0\0\0", 4));  // one byte per second
  folder.Write(
      kSoundFiles[SoundIndex(GunShot)],
      wav::Riff("WAVE", wav::Chunk("fmt ", format) + wav::Chunk("data", std::string(8, '\x10'))));
  EXPECT_EQ(InitSoundEffects(nullptr), 1);
  EXPECT_EQ(pendingError, nullptr);
}

TEST_F(SoundEffectsTest, EmptyGarbledOrUnplayableFilesEndTheSetUp) {
  // In turn: an empty file, text without a RIFF header, a 24-bit format the device refuses, a file
  // with no "data" chunk, and a chunk that claims far more than it holds.
  const std::string cases[] = {
      "",
      "not a wave file at all",
      wav::PcmWave(2, 44100, 24, std::string(12, '\0')),
      wav::Riff("WAVE", wav::Chunk("fmt ", wav::PcmFormatBody(1, 8000, 8))),
      // A "data" chunk claiming 4 GB: refused, never allocated.
      wav::Riff("WAVE", wav::Chunk("fmt ", wav::PcmFormatBody(1, 48000, 16)) +
                            wav::ChunkClaiming("data", 0xFFFFFFFFu, "\x01\x02")),
  };
  for (const std::string& file : cases) {
    SCOPED_TRACE(file.size());
    folder.Write(kSoundFiles[SoundIndex(GunShot)], file);
    EXPECT_EQ(InitSoundEffects(nullptr), 0);
    EXPECT_STREQ(pendingError, "CreateBuffer FAILED");
    Reset();
  }
}

TEST_F(SoundEffectsTest, EachFailingPlatformStepStoresItsText) {
  // `nth` picks which call of that name fails. The fourth CreateSoundBuffer fails after three
  // buffers exist, so releasing a half-finished set-up is covered as well.
  struct Case {
    const char* operation;
    int nth;
    const char* text;
  } const cases[] = {
      {"CreateSoundDevice", 1, "DirectSoundCreate FAILED"},
      {"SetSoundCooperativeLevel", 1, "SetCooperativeLevel FAILED"},
      {"CreateSoundBuffer", 1, "CreateBuffer FAILED"},
      {"CreateSoundBuffer", 4, "CreateBuffer FAILED"},
      {"LockSoundBuffer", 2, "Error Loading Sound"},
      {"UnlockSoundBuffer", 5, "Error Loading Sound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " #" + std::to_string(c.nth));
    headless::FailCall(c.operation, c.nth);
    EXPECT_EQ(InitSoundEffects(nullptr), 0);
    EXPECT_STREQ(pendingError, c.text);
    // A failed set-up keeps what it had already opened, so the release has to come before the
    // check that the device is closed.
    ReleaseSoundEffects();
    EXPECT_FALSE(headless::SoundDeviceOpen());
    Reset();
  }
}

TEST_F(SoundEffectsTest, ASecondRequestWhileSoundingNeitherRestartsNorAddsAVoice) {
  ASSERT_EQ(InitSoundEffects(nullptr), 1);
  PlayEffect(Drip);
  EXPECT_EQ(PullLeft(1)[0], Heard(Drip)) << "starts at the first frame mixed";
  PullLeft(99);
  PlayEffect(Drip);  // another dot eaten while the drip still sounds
  PlayEffect(Drip);
  const std::vector<headless::VoiceView> voices = headless::PlayingVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].position, 100u);
  const std::vector<float> rest = PullLeft(FramesOf(Drip));
  // The first 100 frames are already pulled. In a 300-frame sound, rest[199] would be frame 299,
  // the last one, and rest[200] the first frame of silence.
  EXPECT_EQ(rest[FramesOf(Drip) - 101], Heard(Drip));
  EXPECT_EQ(rest[FramesOf(Drip) - 100], 0.0f) << "ended on time: it was not restarted";
}

TEST_F(SoundEffectsTest, DifferentEffectsSoundTogether) {
  ASSERT_EQ(InitSoundEffects(nullptr), 1);
  PlayEffect(Drip);
  PlayEffect(Tutb);  // a dot and a ghost eaten in the same tick
  EXPECT_EQ(headless::PlayingVoices().size(), 2u);
  // Two different levels add up to at most 9000 / 32768, about 0.27, so the limiter does not touch
  // the sum.
  EXPECT_FLOAT_EQ(PullLeft(1)[0], Heard(Drip) + Heard(Tutb));
}

TEST_F(SoundEffectsTest, LostBufferIsRestoredRemadeFromTheFilesAndPlayed) {
  ASSERT_EQ(InitSoundEffects(nullptr), 1);
  headless::MarkAllBuffersLost();
  headless::SetCallRecording(true);
  PlayEffect(Thunder);
  // One request for one effect repairs all five: each is restored, then released and created again
  // from its file.
  EXPECT_EQ(CountCalls("RestoreSoundBuffer"), 5);
  EXPECT_EQ(CountCalls("ReleaseSoundBuffer"), 5);
  EXPECT_EQ(CountCalls("CreateSoundBuffer"), 5);
  EXPECT_EQ(pendingError, nullptr);
  EXPECT_EQ(headless::SoundBuffers().size(), 5u);
  const std::vector<headless::VoiceView> voices = headless::PlayingVoices();
  ASSERT_EQ(voices.size(), 1u);
  // The slot is read again after the play, because remaking has replaced the buffers and pointers
  // taken earlier are stale.
  EXPECT_EQ(voices[0].buffer, soundEffects.soundBuffers[SoundIndex(Thunder)]);
  EXPECT_NE(soundEffects.soundBuffers[SoundIndex(Thunder)], nullptr);
  EXPECT_EQ(PullLeft(1)[0], Heard(Thunder)) << "the remade buffer holds the file's samples";
}

TEST_F(SoundEffectsTest, RefusedRestoreStoresNothingAndPlaysNothingUntilALaterRequest) {
  ASSERT_EQ(InitSoundEffects(nullptr), 1);
  headless::MarkBufferLost(soundEffects.soundBuffers[SoundIndex(Drip)]);
  headless::RefuseRestore(true);
  headless::SetCallRecording(true);
  PlayEffect(Drip);
  EXPECT_EQ(pendingError, nullptr);
  EXPECT_TRUE(headless::PlayingVoices().empty());
  // The old buffers stay in their slots after a refusal, which is what lets the later request try
  // the restore again.
  EXPECT_EQ(CountCalls("ReleaseSoundBuffer"), 0);
  EXPECT_EQ(CountCalls("CreateSoundBuffer"), 0);
  EXPECT_EQ(CountCalls("RestoreSoundBuffer"), 1) << "stops at the first refusal";

  headless::RefuseRestore(false);
  PlayEffect(Drip);
  EXPECT_EQ(PullLeft(1)[0], Heard(Drip));
}

TEST_F(SoundEffectsTest, ReloadFailureDuringPlayStoresItsTextAndTheGameGoesOn) {
  ASSERT_EQ(InitSoundEffects(nullptr), 1);
  folder.Remove(kSoundFiles[SoundIndex(Tuta)]);
  headless::MarkAllBuffersLost();
  PlayEffect(Drip);
  EXPECT_STREQ(pendingError, "CreateBuffer FAILED");
  EXPECT_NE(soundEffects.soundBuffers[SoundIndex(GunShot)], nullptr);
  EXPECT_NE(soundEffects.soundBuffers[SoundIndex(Drip)], nullptr);
  // Reloading goes in id order and stops at the missing file, so the slots before Tuta are filled
  // again and the rest stay null. The requested Drip lies before the gap and still plays.
  for (SoundId id : {Tuta, Thunder, Tutb}) {
    EXPECT_EQ(soundEffects.soundBuffers[SoundIndex(id)], nullptr);
    PlayEffect(id);  // an empty slot: nothing happens
  }
  EXPECT_EQ(headless::PlayingVoices().size(), 1u);
  EXPECT_EQ(PullLeft(1)[0], Heard(Drip));
  EXPECT_FALSE(folder.Exists(kSoundFiles[SoundIndex(Tuta)]));
}

TEST_F(SoundEffectsTest, DataClaimingMoreThanTheFileHoldsPlaysSilenceForTheRest) {
  // Four frames present, twenty claimed, 8-bit: the missing sixteen must be
  // silence (128), not whatever the buffer memory held.
  folder.Write(kSoundFiles[SoundIndex(Drip)],
               wav::Riff("WAVE", wav::Chunk("fmt ", wav::PcmFormatBody(1, 48000, 8)) +
                                     wav::ChunkClaiming("data", 20, "\xC0\xC0\xC0\xC0")));
  ASSERT_EQ(InitSoundEffects(nullptr), 1);
  PlayEffect(Drip);
  // 24 frames cover the 4 present, the 16 missing and 4 after the end. Unwritten zero bytes would
  // be heard as -1, since 8-bit silence is 128 and not 0.
  const std::vector<float> left = PullLeft(24);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(left[i], i < 4 ? 0.5f : 0.0f) << "frame " << i;
  }
}

TEST_F(SoundEffectsTest, LineEndAndEndOfTextBytesReachTheBufferUnchanged) {
  // Reading in text mode on Windows would turn "\r\n" into "\n" and stop at 0x1A, so these bytes
  // show that the file is read as binary.
  const std::string bytes = "\r\n\x1A\r\r\n\n\x1A";
  folder.Write(kSoundFiles[SoundIndex(Drip)], wav::PcmWave(1, 48000, 8, bytes));
  ASSERT_EQ(InitSoundEffects(nullptr), 1);
  PlayEffect(Drip);
  const std::vector<float> left = PullLeft(static_cast<int>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // All these bytes are below 0x80, so a signed char does no harm. For 0x0D the result is (13 -
    // 128) / 128, about -0.898.
    const float expected = (static_cast<int>(bytes[i]) - 128) / 128.0f;
    EXPECT_FLOAT_EQ(left[i], expected) << "byte " << i;
  }
}

TEST_F(SoundEffectsTest, ReleaseEndsEverythingAndASecondReleaseDoesNothing) {
  ASSERT_EQ(InitSoundEffects(nullptr), 1);
  PlayEffect(Tuta);
  ReleaseSoundEffects();
  EXPECT_EQ(soundEffects.soundDevice, nullptr);
  for (platform::SoundBuffer* buffer : soundEffects.soundBuffers) {
    EXPECT_EQ(buffer, nullptr);
  }
  EXPECT_FALSE(headless::SoundDeviceOpen());
  // Recording starts after the first release, so the log would show any platform call made by the
  // second release or by a play with empty slots.
  headless::SetCallRecording(true);
  ReleaseSoundEffects();
  PlayEffect(Tuta);
  EXPECT_TRUE(headless::CallLog().empty());
}

// A header claiming `size` bytes in all, the samples filling the rest: the
// file then needs only that many sparse zeros after the header.
std::string HeaderOfWhole(std::uint32_t size) {
  // The header takes 44 bytes: 12 for RIFF and form, 24 for the "fmt " chunk and 8 for the "data"
  // header. The RIFF size leaves out its own first 8 bytes. `size` must be at least 44, or the
  // subtraction wraps.
  return "RIFF" + wav::Le32(size - 8) + "WAVE" +
         wav::Chunk("fmt ", wav::PcmFormatBody(2, 192000, 16)) + "data" + wav::Le32(size - 44);
}

TEST_F(SoundEffectsTest, SoundFilesTooLargeToPlayEndTheSetUpUnread) {
  for (const char* name : kSoundFiles) {
    // Header and file size agree, so the length alone is the reason for refusal: at 768000 bytes a
    // second this is over 43 minutes of sound.
    folder.WriteSparse(name, HeaderOfWhole(2000000000), 2000000000);
  }
  EXPECT_EQ(InitSoundEffects(nullptr), 0);
  EXPECT_STREQ(pendingError, "CreateBuffer FAILED");
  EXPECT_TRUE(headless::SoundBuffers().empty());
}

TEST_F(SoundEffectsTest, TheLongestSoundInTheLargestFormatStillPlays) {
  // The samples take exactly the largest buffer allowed, so this sits on the accepted side of the
  // limit.
  const std::uint32_t size = 44 + platform::kMaxSoundBufferBytes;
  folder.WriteSparse("Thunder.wav", HeaderOfWhole(size), size);
  ASSERT_EQ(InitSoundEffects(nullptr), 1);
  ASSERT_EQ(headless::SoundBuffers().size(), 5u);
  EXPECT_EQ(headless::SoundBuffers()[SoundIndex(Thunder)].byteCount,
            platform::kMaxSoundBufferBytes);
}

}  // namespace

}  // namespace grindo
