/*
 * Drives the sound calls from end to end with the headless output: PCM bytes go in through lock
 * and unlock, become stereo float frames at 48000 Hz, are mixed with an optional music source, and
 * come back from PullOutput as samples to compare. Voices advance by the frames a test pulls, so
 * their positions and ends can be checked to the frame. The device, the volumes and the injected
 * faults outlive a single test, so the fixture resets them before and after each one. Within a
 * test the order is fill, play, pull, then check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio_output.h"
#include "platform/common/mixer.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_sound.h"
#include "platform/sound.h"

namespace grindo {

namespace {

using platform::SoundBuffer;
using platform::SoundFormat;
using platform::SoundRegion;
namespace headless = platform::headless;
namespace mixer = platform::mixer;

// Derives blockAlign from the other fields, so a format is consistent unless a test changes it
// afterwards: 2 channels of 16 bits give 2 * 16 / 8 = 4 bytes a frame.
SoundFormat Pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  SoundFormat format;
  format.formatTag = platform::kWaveFormatPcm;
  format.channels = channels;
  format.samplesPerSec = rate;
  format.bitsPerSample = bits;
  format.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  return format;
}

// Opens one device for each test and offers the two ends of the path: Filled puts bytes in, Pull
// takes mixed samples out.
class SoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset has to come before the create, because a second device is refused while one is
    // open.
    headless::ResetHeadlessSound();
    headless::ResetFaults();
    device = platform::CreateSoundDevice();
    ASSERT_NE(device, nullptr);
  }
  void TearDown() override {
    // A source may hold a pointer to a local of the test body, which is gone by now, so it is
    // detached before the rest is reset.
    platform::DetachMusicSource();
    headless::ResetHeadlessSound();
    headless::ResetFaults();
  }

  // A buffer holding `bytes`, written through lock and unlock.
  SoundBuffer* Filled(const SoundFormat& format, const std::string& bytes) {
    const auto size = static_cast<std::uint32_t>(bytes.size());
    SoundBuffer* buffer = platform::CreateSoundBuffer(device, format, size);
    // These checks are EXPECT and not ASSERT because a fatal assertion can only be used in a
    // function that returns void.
    EXPECT_NE(buffer, nullptr);
    const SoundRegion region = platform::LockSoundBuffer(buffer, 0, size);
    EXPECT_NE(region.bytes, nullptr);
    // Copies region.size bytes, the length the lock granted, and hands the same count back to
    // unlock as written.
    std::memcpy(region.bytes, bytes.data(), region.size);
    EXPECT_TRUE(platform::UnlockSoundBuffer(buffer, region, region.size));
    return buffer;
  }

  // Mixes the next frames and moves the playing voices on by as many. The result is interleaved:
  // frame i has its left sample at 2 * i and its right one at 2 * i + 1.
  std::vector<float> Pull(int frames) {
    std::vector<float> out(2 * frames);
    headless::PullOutput(out.data(), frames);
    return out;
  }

  platform::SoundDevice* device = nullptr;
};

// Writes each sample low byte first, so 16384 (0x4000) becomes the bytes 00 40. Two one-frame
// strings joined can serve as two mono frames or as the left and right of one stereo frame.
std::string Mono16(std::int16_t value, int frames) {
  std::string bytes;
  for (int i = 0; i < frames; ++i) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
  }
  return bytes;
}

TEST_F(SoundDeviceTest, DeviceIsStereoAtFortyEightKilohertzWithASmallBuffer) {
  EXPECT_EQ(platform::OutputSampleRate(), 48000);
  EXPECT_GT(headless::OutputBufferFrames(), 0);
  EXPECT_LE(headless::OutputBufferFrames(), 1024);
  EXPECT_EQ(platform::CreateSoundDevice(), nullptr) << "one device only";
  // After the release the rate reads 0, which is how a caller can tell that no device is open.
  platform::ReleaseSoundDevice(device);
  EXPECT_EQ(platform::OutputSampleRate(), 0);
  EXPECT_FALSE(headless::SoundDeviceOpen());
}

TEST_F(SoundDeviceTest, RefusesEmptyBuffersAndFormatsItCannotPlay) {
  // Takes the format by value, so the change is made to a copy and `good` stays valid for the
  // other rows.
  auto with = [](SoundFormat format, auto change) {
    change(format);
    return format;
  };
  const SoundFormat good = Pcm(2, 44100, 16);
  // The rates 4000 and 192000 are accepted and 3999 and 192001 refused, so both limits are
  // inclusive. The rows with three channels and with 24 bits ask for 6 bytes, a whole frame of
  // their format, so that the size is not what gets them refused. At 8000 Hz in 8-bit mono a
  // second takes 8000 bytes, so 8000 * 61 is one second over the minute.
  struct Case {
    const char* name;
    SoundFormat format;
    std::uint32_t bytes;
    bool accepted;
  } const cases[] = {
      {"16-bit stereo", good, 4, true},
      {"8-bit mono at 4000 Hz", Pcm(1, 4000, 8), 1, true},
      {"16-bit stereo at 192000 Hz", Pcm(2, 192000, 16), 4, true},
      {"size 0", good, 0, false},
      {"all-zero format", SoundFormat{}, 4, false},
      {"float tag", with(good, [](SoundFormat& f) { f.formatTag = 3; }), 4, false},
      {"no channels", Pcm(0, 44100, 16), 4, false},
      {"three channels", Pcm(3, 44100, 16), 6, false},
      {"24 bits", Pcm(2, 44100, 24), 6, false},
      {"rate too low", Pcm(1, 3999, 16), 4, false},
      {"rate too high", Pcm(1, 192001, 16), 4, false},
      {"block alignment mismatch", with(good, [](SoundFormat& f) { f.blockAlign = 2; }), 4, false},
      {"longer than a minute", Pcm(1, 8000, 8), 8000 * 61, false},
      {"a minute in the largest format", Pcm(2, 192000, 16), platform::kMaxSoundBufferBytes, true},
      {"a frame more", Pcm(2, 192000, 16), platform::kMaxSoundBufferBytes + 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundBuffer* buffer = platform::CreateSoundBuffer(device, c.format, c.bytes);
    EXPECT_EQ(buffer != nullptr, c.accepted);
  }
}

// 16-bit samples are divided by 32768, so 16384 gives 0.5 and -8192 gives -0.25. 8-bit samples are
// unsigned around 128: 0xC0 is 192, and (192 - 128) / 128 = 0.5. At 24 kHz each source frame
// covers two output frames, so 0 and 0.5 become 0, 0.25, 0.5, 0.5; the last value is held because
// no later sample exists to interpolate towards.
TEST_F(SoundDeviceTest, ConvertsEveryFormatToStereoAtTheDeviceRate) {
  const float gain = 1.0f;  // an effect plays at unity gain
  struct Case {
    const char* name;
    SoundFormat format;
    std::string bytes;
    std::vector<float> expected;  // first frames as left, right pairs
  } const cases[] = {
      {"16-bit mono",
       Pcm(1, 48000, 16),
       Mono16(16384, 1) + Mono16(-8192, 1),
       {0.5f * gain, 0.5f * gain, -0.25f * gain, -0.25f * gain}},
      {"16-bit stereo",
       Pcm(2, 48000, 16),
       Mono16(16384, 1) + Mono16(-16384, 1),
       {0.5f * gain, -0.5f * gain}},
      {"8-bit mono, centred on 128",
       Pcm(1, 48000, 8),
       "\xC0\x80\x40",
       {0.5f * gain, 0.5f * gain, 0, 0, -0.5f * gain, -0.5f * gain}},
      {"24 kHz doubled by interpolation",
       Pcm(1, 24000, 16),
       Mono16(0, 1) + Mono16(16384, 1),
       {0, 0, 0.25f * gain, 0.25f * gain, 0.5f * gain, 0.5f * gain, 0.5f * gain, 0.5f * gain}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundBuffer* buffer = Filled(c.format, c.bytes);
    ASSERT_TRUE(platform::PlaySoundBuffer(buffer));
    // Eight frames are more than the longest case fills (four), so the tail shows that a voice
    // goes silent at its end.
    const std::vector<float> out = Pull(8);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_FLOAT_EQ(out[i], c.expected[i]) << "sample " << i;
    }
    for (std::size_t i = c.expected.size(); i < out.size(); ++i) {
      EXPECT_EQ(out[i], 0.0f) << "played past its end, sample " << i;
    }
    platform::ReleaseSoundBuffer(buffer);
  }
}

// 44100 frames at 44100 Hz last one second, which is 48000 frames at the device rate. The stored
// frame count is already the converted one, so resampling happens before playback.
TEST_F(SoundDeviceTest, ResamplingKeepsTheDuration) {
  SoundBuffer* buffer = Filled(Pcm(1, 44100, 16), Mono16(1000, 44100));
  ASSERT_EQ(headless::SoundBuffers().size(), 1u);
  EXPECT_EQ(headless::SoundBuffers()[0].frameCount, 48000u);
  platform::ReleaseSoundBuffer(buffer);
}

TEST_F(SoundDeviceTest, PlaysOnceAndIsNeverRestartedWhileItSounds) {
  SoundBuffer* buffer = Filled(Pcm(1, 48000, 16), Mono16(8192, 100));
  EXPECT_FALSE(platform::GetSoundBufferStatus(buffer).playing);
  EXPECT_FALSE(platform::GetSoundBufferStatus(buffer).lost);

  platform::PlaySoundBuffer(buffer);
  // Stops inside the 100 frames, at position 60. If the second play restarted the voice its
  // position would be 0, and if it added a voice there would be two.
  Pull(60);
  platform::PlaySoundBuffer(buffer);  // still sounding: left where it is
  ASSERT_EQ(headless::PlayingVoices().size(), 1u);
  EXPECT_EQ(headless::PlayingVoices()[0].position, 60u);
  EXPECT_TRUE(platform::GetSoundBufferStatus(buffer).playing);
  EXPECT_FALSE(platform::GetSoundBufferStatus(buffer).lost);

  const std::vector<float> rest = Pull(60);
  // 40 of the 100 frames are left, so index 39 of this pull is the last one that sounds (8192 /
  // 32768 = 0.25) and index 40 is the first silent one.
  EXPECT_FLOAT_EQ(rest[2 * 39], 0.25f);
  EXPECT_EQ(rest[2 * 40], 0.0f) << "one voice, ended after its 100 frames";
  EXPECT_TRUE(headless::PlayingVoices().empty());

  platform::PlaySoundBuffer(buffer);  // ended: starts from its beginning
  EXPECT_EQ(headless::PlayingVoices().at(0).position, 0u);
}

// The two voices are summed sample by sample: 4096 / 32768 + 8192 / 32768 = 0.125 + 0.25.
TEST_F(SoundDeviceTest, DifferentBuffersSoundTogether) {
  SoundBuffer* a = Filled(Pcm(1, 48000, 16), Mono16(4096, 10));
  SoundBuffer* b = Filled(Pcm(1, 48000, 16), Mono16(8192, 10));
  platform::PlaySoundBuffer(a);
  platform::PlaySoundBuffer(b);
  EXPECT_EQ(headless::PlayingVoices().size(), 2u);
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.125f + 0.25f);
}

// A full-scale square wave: a few frames at the highest 16-bit value, a few
// at the lowest.
std::string FullScaleSquare(int frames) {
  std::string bytes;
  for (int i = 0; i < frames; ++i) {
    // One period is eight frames, four high and four low. The peaks differ in size, since 32767 /
    // 32768 falls just short of 1 while -32768 / 32768 is exactly -1.
    bytes += Mono16(i % 8 < 4 ? 32767 : -32768, 1);
  }
  return bytes;
}

TEST_F(SoundDeviceTest, AFullScaleEffectLeavesTheDeviceAtFullScale) {
  SoundBuffer* square = Filled(Pcm(1, 48000, 16), FullScaleSquare(64));
  platform::PlaySoundBuffer(square);
  const std::vector<float> out = Pull(64);
  for (int i = 0; i < 64; ++i) {
    const float in = i % 8 < 4 ? 32767 / 32768.0f : -1.0f;
    // Compared exactly, not within a tolerance, because a lone effect at full scale must pass
    // through the mixer with no bit changed.
    EXPECT_EQ(out[2 * i], in) << "frame " << i;
    EXPECT_EQ(out[2 * i + 1], in) << "frame " << i;
  }
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 32767 / 32768.0f);
  EXPECT_EQ(*std::min_element(out.begin(), out.end()), -1.0f);
}

TEST_F(SoundDeviceTest, OverlappingFullScaleEffectsStayAtFullScaleWithoutWrapping) {
  // The same square twice, and a third two frames later: sums of two and of
  // three times full scale, and of two peaks over one trough.
  SoundBuffer* a = Filled(Pcm(1, 48000, 16), FullScaleSquare(64));
  SoundBuffer* b = Filled(Pcm(1, 48000, 16), FullScaleSquare(64));
  SoundBuffer* late = Filled(Pcm(1, 48000, 16), FullScaleSquare(64));
  platform::PlaySoundBuffer(a);
  platform::PlaySoundBuffer(b);
  // Pulling two frames before the third play is what shifts `late` by two frames against the
  // others.
  std::vector<float> out = Pull(2);
  platform::PlaySoundBuffer(late);
  const std::vector<float> rest = Pull(62);
  out.insert(out.end(), rest.begin(), rest.end());
  const auto in = [](int frame) { return frame % 8 < 4 ? 32767 / 32768.0f : -1.0f; };
  int held = 0;
  for (int i = 0; i < 64; ++i) {
    SCOPED_TRACE(i);
    // Rebuilds the unlimited sum. Frame 4 is two troughs and a peak, -2 + 32767 / 32768, just
    // beyond -1, so it is held. Frame 8 is two peaks and a trough, 2 * 32767 / 32768 - 1 = 32766 /
    // 32768, so it must come out unchanged.
    const float sum = in(i) + in(i) + (i >= 2 ? in(i - 2) : 0.0f);
    for (int c = 0; c < 2; ++c) {
      const float sample = out[2 * i + c];
      EXPECT_LE(std::fabs(sample), 1.0f);
      // A sum that overflowed and wrapped would change its sign, which the check on size alone
      // would miss.
      EXPECT_EQ(sample > 0, sum > 0) << "wrapped to the other side";
      if (std::fabs(sum) > 1.0f) {
        EXPECT_EQ(sample, sum > 0 ? 1.0f : -1.0f) << "held at full scale";
        ++held;
      } else {
        EXPECT_FLOAT_EQ(sample, sum) << "within full scale: unchanged";
      }
    }
  }
  // Guards against the loop taking mainly the unchanged branch. Only the first two frames of each
  // period after the first stay within full scale, 14 of 64 frames, so 50 frames of two channels,
  // 100 samples, are held.
  EXPECT_GT(held, 64) << "most of the sums lie beyond full scale";
}

// Tests the limiter by itself: up to and including 1 a value comes back exactly as it went in, and
// beyond that it becomes exactly 1 with its sign kept. There is no soft knee that would alter
// 0.999.
TEST_F(SoundDeviceTest, LimiterPassesFullScaleAndHoldsOnlyASumBeyondIt) {
  for (float x : {0.0f, 0.5f, 0.999f, 1.0f, 32767 / 32768.0f}) {
    EXPECT_EQ(mixer::Limit(x), x);
    EXPECT_EQ(mixer::Limit(-x), -x);
  }
  for (float x : {1.0001f, 2.0f, 6.0f, 1e30f}) {
    EXPECT_EQ(mixer::Limit(x), 1.0f);
    EXPECT_EQ(mixer::Limit(-x), -1.0f);
  }
}

TEST_F(SoundDeviceTest, AnEffectOverTheMusicAtTheGamesLevelsPassesUnchanged) {
  // The game's effects peak at -4 dBFS; its music, from the synthesizer, at
  // about -8 dBFS. Both at their peaks, on the same side, stay unlimited.
  constexpr std::int16_t effectPeak = 20675;  // -4 dBFS
  // Static, so that the lambda below can use it without capturing anything.
  static constexpr float musicPeak = 0.40f;   // -8 dBFS
  SoundBuffer* effect = Filled(Pcm(1, 48000, 16), Mono16(effectPeak, 8) + Mono16(-effectPeak, 8));
  platform::AttachMusicSource(
      [](float* stereo, int frames, void*) {
        for (int i = 0; i < frames; ++i) {
          // The index starts at 0 in each call, so the change of side at frame 8 lines up with the
          // effect's only while one call renders all 16 frames.
          stereo[2 * i] = stereo[2 * i + 1] = i < 8 ? musicPeak : -musicPeak;
        }
      },
      nullptr);
  platform::PlaySoundBuffer(effect);
  const std::vector<float> out = Pull(16);
  for (int i = 0; i < 16; ++i) {
    const float side = i < 8 ? 1.0f : -1.0f;
    // The effect contributes 20675 / 32768, about 0.631. With the music gain of 0.5 that the
    // volume cases expect, the music adds 0.2, and 0.831 leaves the limiter nothing to do.
    EXPECT_EQ(out[2 * i], side * (effectPeak / 32768.0f + mixer::kMusicGain * musicPeak))
        << "frame " << i;
  }
}

TEST_F(SoundDeviceTest, MusicSourceIsMixedUnderTheEffectsUntilDetached) {
  struct Counter {
    int frames = 0;
  } counter;
  platform::AttachMusicSource(
      [](float* stereo, int frames, void* user) {
        // Counts the frames asked for, whatever the size of each call, so the total shows whether
        // the mixer pulled exactly what was output.
        static_cast<Counter*>(user)->frames += frames;
        for (int i = 0; i < frames; ++i) {
          stereo[2 * i] = 0.5f;
          stereo[2 * i + 1] = -0.5f;
        }
      },
      &counter);
  SoundBuffer* effect = Filled(Pcm(1, 48000, 16), Mono16(8192, 4));
  platform::PlaySoundBuffer(effect);
  const std::vector<float> out = Pull(3000);  // longer than one music chunk
  EXPECT_EQ(counter.frames, 3000);
  EXPECT_FLOAT_EQ(out[0], 0.25f + 0.5f * mixer::kMusicGain);
  EXPECT_FLOAT_EQ(out[1], 0.25f - 0.5f * mixer::kMusicGain);
  // The effect ended after four frames, so the last frame holds music alone, still at its own
  // gain.
  EXPECT_FLOAT_EQ(out[2 * 2999], 0.5f * mixer::kMusicGain);

  platform::DetachMusicSource();
  EXPECT_EQ(Pull(10)[0], 0.0f);
  // The count has not moved, so after the detach the source is no longer called at all. This
  // matters because `user` points at a local.
  EXPECT_EQ(counter.frames, 3000);
}

// A source of varied samples, each call going on where the last stopped,
// counting what the mixer pulled.
struct Ramp {
  // Carries the position from one call to the next, so the samples do not depend on how the mixer
  // splits a pull into chunks.
  int framesPulled = 0;
  static void Render(float* stereo, int frames, void* user) {
    auto* ramp = static_cast<Ramp*>(user);
    for (int i = 0; i < frames; ++i, ++ramp->framesPulled) {
      // Repeats every 97 frames, and the two channels follow different slopes, so a swapped
      // channel or a misplaced chunk would show up in the comparison.
      const float phase = static_cast<float>(ramp->framesPulled % 97) / 97.0f;
      stereo[2 * i] = 0.8f * phase - 0.4f;
      stereo[2 * i + 1] = 0.3f - 0.7f * phase;
    }
  }
};

std::string Varied16(int frames) {
  std::string bytes;
  for (int i = 0; i < frames; ++i) {
    // Scatters the values over -20000 to 19999: frame 0 gives -20000 and frame 1 gives 7919 -
    // 20000 = -12081. The peak is about 0.61 of full scale, which leaves room for music under the
    // limit.
    const auto value = static_cast<std::int16_t>((i * 7919) % 40000 - 20000);
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
  }
  return bytes;
}

// Runs music and effect together at several volumes and compares every sample exactly with one
// worked out from the same inputs. The effect is 1000 frames long and the pull 1500, so the last
// 500 frames test the music alone.
TEST_F(SoundDeviceTest, VolumesScaleEachPartLinearlyAndFullVolumeChangesNoSample) {
  struct Case {
    int music;
    int effects;
    float musicGain;    // what reaches the device of the music's own samples
    float effectsGain;  // of the effects' samples
  };
  const Case cases[] = {
      {100, 100, 0.5f, 1.0f},  // the game's own levels
      {50, 100, 0.25f, 1.0f},  // half the amplitude, about 6 dB down
      {100, 50, 0.5f, 0.5f},  {0, 100, 0.0f, 1.0f},
      {100, 0, 0.5f, 0.0f},   {0, 0, 0.0f, 0.0f},  // muted: both play on, silently
      {250, -3, 0.5f, 0.0f},                       // taken as the nearer end
  };
  constexpr int kFrames = 1500;  // more than one music chunk
  const std::string effectBytes = Varied16(1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "music " << c.music << ", effects " << c.effects);
    // Needed in each round, since the device of the round before is still open and would make the
    // create return null. It also puts the volumes back.
    headless::ResetHeadlessSound();
    device = platform::CreateSoundDevice();
    ASSERT_NE(device, nullptr);
    Ramp ramp;
    platform::AttachMusicSource(Ramp::Render, &ramp);
    SoundBuffer* effect = Filled(Pcm(1, 48000, 16), effectBytes);
    // The effect's converted samples, copied before playing. Using them as the input to the
    // expected value leaves only gains and mixing under test, not the conversion.
    const std::vector<float> own = effect->frames;
    platform::SetOutputVolumes(c.music, c.effects);
    platform::PlaySoundBuffer(effect);
    const std::vector<float> out = Pull(kFrames);

    Ramp reference;
    std::vector<float> music(2 * kFrames);
    // A second Ramp renders the same music in one call, while the mixer may take it in several
    // pieces. Both start from frame 0, so they agree.
    Ramp::Render(music.data(), kFrames, &reference);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float voice = i < own.size() ? own[i] : 0.0f;
      // The exact expression the mixer had before there were volumes, at 100.
      const float expected = c.music == 100 && c.effects == 100
                                 ? mixer::Limit(voice + mixer::kMusicGain * music[i])
                                 : c.effectsGain * voice + c.musicGain * music[i];
      // The branch without Limit is sound because the parts peak at about 0.61 and 0.4 * 0.5 =
      // 0.2, together below 1.
      ASSERT_EQ(out[i], expected) << "sample " << i;
    }
    EXPECT_EQ(ramp.framesPulled, kFrames) << "the music is pulled at any volume";
    EXPECT_TRUE(headless::PlayingVoices().empty()) << "the effect ran to its end at any volume";
    const mixer::Volumes volumes = mixer::CurrentVolumes();
    // Volumes are clamped when stored, so 250 reads back as 100 and -3 as 0.
    EXPECT_EQ(volumes.music, std::clamp(c.music, 0, 100));
    EXPECT_EQ(volumes.effects, std::clamp(c.effects, 0, 100));
  }
}

// The volumes belong to the mixer and not to the device, so 40 set before the release still scales
// the effect on the next device: 0.4 * 0.5 = 0.2. Only the headless reset returns them to 100.
TEST_F(SoundDeviceTest, AVolumeHoldsAcrossADeviceOpenedLaterAndTheResetRestoresFullVolume) {
  platform::SetOutputVolumes(0, 40);
  platform::ReleaseSoundDevice(device);
  device = platform::CreateSoundDevice();
  SoundBuffer* effect = Filled(Pcm(1, 48000, 16), Mono16(16384, 4));
  platform::PlaySoundBuffer(effect);
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.4f * 0.5f);

  headless::ResetHeadlessSound();
  EXPECT_EQ(mixer::CurrentVolumes().music, 100);
  EXPECT_EQ(mixer::CurrentVolumes().effects, 100);
}

TEST_F(SoundDeviceTest, LostBufferRefusesToPlayUntilRestored) {
  SoundBuffer* buffer = Filled(Pcm(1, 48000, 16), Mono16(8192, 50));
  platform::PlaySoundBuffer(buffer);
  // Losing a buffer also ends its voice, so it reads as lost and not playing, two states the
  // status reports separately.
  headless::MarkBufferLost(buffer);
  EXPECT_TRUE(headless::PlayingVoices().empty()) << "its memory is gone";
  EXPECT_TRUE(platform::GetSoundBufferStatus(buffer).lost);
  EXPECT_FALSE(platform::GetSoundBufferStatus(buffer).playing);
  EXPECT_FALSE(platform::PlaySoundBuffer(buffer));

  headless::RefuseRestore(true);
  EXPECT_FALSE(platform::RestoreSoundBuffer(buffer));
  headless::RefuseRestore(false);
  // A successful restore clears the lost state but neither resumes playing nor brings the samples
  // back. The caller has to write them again before playing.
  EXPECT_TRUE(platform::RestoreSoundBuffer(buffer));
  EXPECT_FALSE(platform::GetSoundBufferStatus(buffer).lost);
  EXPECT_FALSE(platform::GetSoundBufferStatus(buffer).playing);
  EXPECT_TRUE(platform::PlaySoundBuffer(buffer));
  EXPECT_EQ(Pull(1)[0], 0.0f) << "a restored buffer holds silence until written again";

  // Locked and handed back with nothing written, it still holds silence, not
  // the samples it held before it was lost.
  const SoundRegion region = platform::LockSoundBuffer(buffer, 0, 100);
  ASSERT_NE(region.bytes, nullptr);
  // The lock covers all 50 frames of 2 bytes, but 0 bytes are reported as written, so the unlock
  // has nothing new to convert.
  ASSERT_TRUE(platform::UnlockSoundBuffer(buffer, region, 0));
  EXPECT_TRUE(platform::PlaySoundBuffer(buffer));
  EXPECT_EQ(Pull(1)[0], 0.0f) << "the lost samples came back";
}

TEST_F(SoundDeviceTest, LockGivesOnlyTheBufferAndUnlockChecksTheRegion) {
  SoundBuffer* buffer = platform::CreateSoundBuffer(device, Pcm(1, 48000, 8), 10);
  ASSERT_NE(buffer, nullptr);
  // Offset 10 is the end of a 10-byte buffer, so there is nothing to lock.
  EXPECT_EQ(platform::LockSoundBuffer(buffer, 10, 1).bytes, nullptr);
  const SoundRegion region = platform::LockSoundBuffer(buffer, 4, 100);
  ASSERT_NE(region.bytes, nullptr);
  // The request is cut to what remains after the offset, 10 - 4 = 6 bytes, and does not wrap round
  // to the start.
  EXPECT_EQ(region.size, 6u);
  EXPECT_FALSE(platform::UnlockSoundBuffer(buffer, region, 7)) << "more than was locked";
  EXPECT_FALSE(platform::UnlockSoundBuffer(buffer, SoundRegion{}, 1));
  // Succeeds after two refused attempts, so a refused unlock leaves the lock in place. A
  // successful one ends it, as the next line shows.
  EXPECT_TRUE(platform::UnlockSoundBuffer(buffer, region, 6));
  EXPECT_FALSE(platform::UnlockSoundBuffer(buffer, region, 6)) << "not locked any more";
}

TEST_F(SoundDeviceTest, ReleasingTheDeviceEndsItsBuffers) {
  Filled(Pcm(1, 48000, 16), Mono16(1, 4));
  Filled(Pcm(1, 48000, 16), Mono16(1, 4));
  ASSERT_EQ(headless::SoundBuffers().size(), 2u);
  platform::ReleaseSoundDevice(device);
  EXPECT_TRUE(headless::SoundBuffers().empty());
  // Pulling with no device open is allowed and gives silence.
  EXPECT_EQ(Pull(1)[0], 0.0f);
}

TEST_F(SoundDeviceTest, EveryOperationCanBeMadeToFail) {
  const SoundFormat format = Pcm(1, 48000, 16);
  // FailCall makes just the next call of that name fail, as the create two lines below succeeds.
  // FailAlways lasts until the faults are reset, which TearDown does.
  headless::FailCall("CreateSoundBuffer");
  EXPECT_EQ(platform::CreateSoundBuffer(device, format, 4), nullptr);
  SoundBuffer* buffer = platform::CreateSoundBuffer(device, format, 4);
  ASSERT_NE(buffer, nullptr);
  headless::FailAlways("LockSoundBuffer");
  headless::FailAlways("UnlockSoundBuffer");
  headless::FailAlways("GetSoundBufferStatus");
  headless::FailAlways("RestoreSoundBuffer");
  headless::FailAlways("PlaySoundBuffer");
  headless::FailAlways("SetSoundCooperativeLevel");
  EXPECT_EQ(platform::LockSoundBuffer(buffer, 0, 4).bytes, nullptr);
  EXPECT_FALSE(platform::UnlockSoundBuffer(buffer, SoundRegion{}, 0));
  EXPECT_FALSE(platform::GetSoundBufferStatus(buffer).playing);
  EXPECT_FALSE(platform::RestoreSoundBuffer(buffer));
  EXPECT_FALSE(platform::PlaySoundBuffer(buffer));
  EXPECT_FALSE(platform::SetSoundCooperativeLevel(device));
  EXPECT_TRUE(headless::PlayingVoices().empty());
  // The device is released first, because a create with one still open would return null for that
  // reason and the injected fault would prove nothing.
  platform::ReleaseSoundDevice(device);
  headless::FailCall("CreateSoundDevice");
  device = platform::CreateSoundDevice();
  EXPECT_EQ(device, nullptr);
}

}  // namespace

}  // namespace grindo
