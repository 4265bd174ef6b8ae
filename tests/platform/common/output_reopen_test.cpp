// The output under the sound device lost and opened again, on the headless
// twin: the watch decides as on the real backend, the test is its clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio_output.h"
#include "platform/common/mixer.h"
#include "platform/common/output_watch.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_sound.h"
#include "platform/sound.h"

namespace grindo {

namespace {

using platform::SoundBuffer;
namespace headless = platform::headless;
namespace mixer = platform::mixer;

constexpr char kLostLine[] = "sound: the output device was lost; opening it again every second\n";
constexpr char kBackLine[] = "sound: the output device is back\n";

// Each call of the music source goes on where the last stopped: sample n of
// the music is n / 100000 on both sides, so where it stands is heard.
struct Counter {
  int framesPulled = 0;
  static void Render(float* stereo, int frames, void* user) {
    auto* counter = static_cast<Counter*>(user);
    for (int i = 0; i < frames; ++i, ++counter->framesPulled) {
      stereo[2 * i] = stereo[2 * i + 1] = static_cast<float>(counter->framesPulled) / 100000.0f;
    }
  }
};

std::string SteadyMono16(std::int16_t value, int frames) {
  std::string bytes;
  for (int i = 0; i < frames; ++i) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
  }
  return bytes;
}

class OutputReopenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::ResetHeadlessSound();
    headless::ResetFaults();
    device = platform::CreateSoundDevice();
    ASSERT_NE(device, nullptr);
  }
  void TearDown() override {
    platform::DetachMusicSource();
    headless::ResetHeadlessSound();
  }

  // A buffer of the device's own format holding `frames` frames of `value`.
  SoundBuffer* Effect(std::int16_t value, int frames) {
    platform::SoundFormat format{platform::kWaveFormatPcm, 1, 48000, 2, 16};
    const std::string bytes = SteadyMono16(value, frames);
    const auto size = static_cast<std::uint32_t>(bytes.size());
    SoundBuffer* buffer = platform::CreateSoundBuffer(device, format, size);
    EXPECT_NE(buffer, nullptr);
    const platform::SoundRegion region = platform::LockSoundBuffer(buffer, 0, size);
    std::memcpy(region.bytes, bytes.data(), region.size);
    EXPECT_TRUE(platform::UnlockSoundBuffer(buffer, region, region.size));
    return buffer;
  }

  std::vector<float> Pull(int frames) {
    std::vector<float> out(2 * frames);
    headless::PullOutput(out.data(), frames);
    return out;
  }

  // `count` checks of the watch, one every check period.
  void Checks(int count) {
    for (int i = 0; i < count; ++i) {
      nowMs += platform::kOutputCheckMs;
      headless::WatchOutput(nowMs);
    }
  }

  platform::SoundDevice* device = nullptr;
  std::int64_t nowMs = 0;
};

TEST_F(OutputReopenTest, ALostOutputIsOpenedAgainEverySecondAndTheMixerGoesOnWhereItStood) {
  Counter music;
  platform::AttachMusicSource(Counter::Render, &music);
  platform::SetOutputVolumes(100, 50);
  SoundBuffer* longEffect = Effect(16384, 48000);
  platform::PlaySoundBuffer(longEffect);
  Pull(1000);

  ::testing::internal::CaptureStderr();
  headless::LoseOutput();
  headless::RefuseOutputOpens(2);  // the server is not back for two attempts
  Checks(1);
  EXPECT_FALSE(headless::OutputPlaying());
  EXPECT_EQ(headless::OutputOpenAttempts(), 1) << "the first attempt right after the close";
  for (float sample : Pull(500)) {
    ASSERT_EQ(sample, 0.0f) << "nothing plays while no output is open";
  }
  Checks(9);
  EXPECT_EQ(headless::OutputOpenAttempts(), 1) << "no second attempt within the second";
  Checks(1);
  EXPECT_EQ(headless::OutputOpenAttempts(), 2);
  EXPECT_FALSE(headless::OutputPlaying());
  Checks(10);
  EXPECT_EQ(headless::OutputOpenAttempts(), 3);
  EXPECT_TRUE(headless::OutputPlaying());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(kLostLine) + kBackLine);

  // The music and the effect go on from the frame where the output was lost,
  // at the volumes set before.
  EXPECT_EQ(music.framesPulled, 1000) << "the music waits while no output is open";
  const std::vector<float> heard = Pull(1);
  EXPECT_FLOAT_EQ(heard[0], 0.5f * 0.5f + mixer::kMusicGain * 1000 / 100000.0f);
  EXPECT_EQ(headless::PlayingVoices().at(0).position, 1001u);
}

TEST_F(OutputReopenTest, TheNextEffectSoundsOnTheNewOutput) {
  SoundBuffer* effect = Effect(8192, 100);
  ::testing::internal::CaptureStderr();
  headless::LoseOutput();
  Checks(1);
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(headless::OutputPlaying());
  EXPECT_TRUE(platform::PlaySoundBuffer(effect));
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.25f);
}

// An output that stops pulling is lost once the mixer's count stood still
// for about a second; a new one is given five seconds to begin; a count
// that stands still for one check only (the whole program stopped a while)
// is no loss.
TEST_F(OutputReopenTest, AnOutputThatStopsPullingIsLostAfterItsAllowance) {
  struct Case {
    const char* name;
    int framesPulledFirst;
    int checksToLoss;  // counting the one that sees the first frames pulled
  } const cases[] = {
      {"pulled, then stopped", 8192, 1 + platform::kStillChecksForLoss},
      {"took its first buffers only", 1024, 1 + platform::kStillChecksBeforeStart},
      {"never pulled", 0, platform::kStillChecksBeforeStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::ResetHeadlessSound();
    device = platform::CreateSoundDevice();
    headless::RefuseOutputOpens(1000);  // a lost output stays lost
    ::testing::internal::CaptureStderr();
    Pull(c.framesPulledFirst);
    Checks(c.checksToLoss - 1);
    EXPECT_TRUE(headless::OutputPlaying()) << "still within its allowance";
    Checks(1);
    EXPECT_FALSE(headless::OutputPlaying());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), kLostLine);
  }

  headless::ResetHeadlessSound();
  device = platform::CreateSoundDevice();
  ::testing::internal::CaptureStderr();
  for (int second = 0; second < 10; ++second) {
    Pull(4800);
    Checks(1);  // pulled since the last check
    Checks(1);  // a check with nothing pulled: the program was stopped
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(OutputReopenTest, TheDeviceEndsInOrderWhileItsOutputIsLost) {
  SoundBuffer* effect = Effect(8192, 100);
  platform::PlaySoundBuffer(effect);
  ::testing::internal::CaptureStderr();
  headless::LoseOutput();
  headless::RefuseOutputOpens(100);
  Checks(5);
  ::testing::internal::GetCapturedStderr();
  platform::ReleaseSoundDevice(device);
  EXPECT_FALSE(headless::SoundDeviceOpen());
  EXPECT_TRUE(headless::SoundBuffers().empty());

  device = platform::CreateSoundDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(headless::OutputPlaying()) << "a new device opens a new output";
}

}  // namespace

}  // namespace grindo
