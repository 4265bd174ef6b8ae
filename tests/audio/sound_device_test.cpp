/*
 * These tests drive the sound device interface through its headless implementation and check both
 * the return codes and the exact samples that come out. A test fills a buffer through lock and
 * unlock, plays it, then pulls mixed stereo frames and compares them with values worked out by
 * hand. Playback moves on with the frames pulled and not with the clock, so the order and size of
 * the pulls decide where each voice stands. Device, voices, music source and injected faults are
 * global state, which the fixture resets around each test.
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

namespace {

using platform::SoundBuffer;
using platform::SoundBufferDesc;
using platform::WaveFormat;
namespace headless = platform::headless;
namespace mixer = platform::mixer;

// The derived fields always agree with the arguments: stereo 16-bit at 44100 Hz gives a blockAlign
// of 4 and 176400 bytes per second. A test that needs a mismatch changes a field afterwards.
WaveFormat Pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  WaveFormat format;
  format.formatTag = platform::kWaveFormatPcm;
  format.channels = channels;
  format.samplesPerSec = rate;
  format.bitsPerSample = bits;
  format.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  format.avgBytesPerSec = rate * format.blockAlign;
  return format;
}

// Opens a new device for each test after clearing whatever the last one left. Some tests leave
// their music source attached or their buffers unreleased and rely on TearDown to end them, so a
// new kind of global state needs its reset in both places.
class SoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::ResetHeadlessSound();
    headless::ResetFaults();
    ASSERT_EQ(platform::CreateSoundDevice(&device), 0);
  }
  void TearDown() override {
    platform::DetachMusicSource();
    headless::ResetHeadlessSound();
    headless::ResetFaults();
  }

  // A buffer holding `bytes`, written through lock and unlock.
  SoundBuffer* Filled(const WaveFormat& format, const std::string& bytes) {
    // The descriptor holds just the address of the format, so the caller's format has to live
    // through the create call. The checks here are EXPECT, because ASSERT needs a function that
    // returns void.
    SoundBufferDesc desc;
    desc.bufferBytes = static_cast<std::uint32_t>(bytes.size());
    desc.format = &format;
    SoundBuffer* buffer = nullptr;
    EXPECT_EQ(platform::CreateSoundBuffer(device, desc, &buffer), 0);
    void* region = nullptr;
    std::uint32_t length = 0;
    EXPECT_EQ(platform::LockSoundBuffer(buffer, 0, desc.bufferBytes, &region, &length), 0);
    // Copies the length the lock granted, not the length asked for, so the copy stays inside the
    // region.
    std::memcpy(region, bytes.data(), length);
    EXPECT_EQ(platform::UnlockSoundBuffer(buffer, region, length), 0);
    return buffer;
  }

  // Returns interleaved samples: frame n has its left sample at 2n and its right at 2n + 1. Each
  // call continues where the last one stopped, so Pull(60) twice covers frames 0 to 119.
  std::vector<float> Pull(int frames) {
    std::vector<float> out(2 * frames);
    headless::PullOutput(out.data(), frames);
    return out;
  }

  // Opened by SetUp. Tests may release it themselves, since TearDown resets the whole headless
  // state and does not use this pointer.
  platform::SoundDevice* device = nullptr;
};

// Writes the low byte first, so 16384 (0x4000) becomes 00 40. Joining two one-frame strings gives
// either two mono frames or one stereo frame, depending on the format they are played with.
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
  // At 48000 Hz, 1024 frames last about 21 ms, which bounds the delay this buffer adds before a
  // sound is heard.
  EXPECT_LE(headless::OutputBufferFrames(), 1024);
  platform::SoundDevice* second = nullptr;
  EXPECT_NE(platform::CreateSoundDevice(&second), 0) << "one device only";
  platform::ReleaseSoundDevice(device);
  EXPECT_EQ(platform::OutputSampleRate(), 0);
  EXPECT_FALSE(headless::SoundDeviceOpen());
}

TEST_F(SoundDeviceTest, RefusesEmptyBuffersAndFormatsItCannotPlay) {
  // Takes the format by value, so each case changes its own copy and `good` stays valid for the
  // others.
  auto with = [](WaveFormat format, auto change) {
    change(format);
    return format;
  };
  const WaveFormat good = Pcm(2, 44100, 16);
  // Each refused case is meant to break one rule. The 24-bit and three-channel cases use 6 bytes,
  // one whole frame, so their size is not at fault. The rates 3999 and 192001 lie just outside the
  // accepted 4000 and 192000. The overlong case has 488000 bytes at 8000 bytes a second, which is
  // 61 seconds.
  struct Case {
    const char* name;
    WaveFormat format;
    std::uint32_t bytes;
    bool accepted;
  } const cases[] = {
      {"16-bit stereo", good, 4, true},
      {"8-bit mono at 4000 Hz", Pcm(1, 4000, 8), 1, true},
      {"16-bit stereo at 192000 Hz", Pcm(2, 192000, 16), 4, true},
      {"average rate wrong but unused", with(good, [](WaveFormat& f) { f.avgBytesPerSec = 1; }), 4,
       true},
      {"size 0", good, 0, false},
      {"all-zero format", WaveFormat{}, 4, false},
      {"float tag", with(good, [](WaveFormat& f) { f.formatTag = 3; }), 4, false},
      {"no channels", Pcm(0, 44100, 16), 4, false},
      {"three channels", Pcm(3, 44100, 16), 6, false},
      {"24 bits", Pcm(2, 44100, 24), 6, false},
      {"rate too low", Pcm(1, 3999, 16), 4, false},
      {"rate too high", Pcm(1, 192001, 16), 4, false},
      {"block alignment mismatch", with(good, [](WaveFormat& f) { f.blockAlign = 2; }), 4, false},
      {"longer than a minute", Pcm(1, 8000, 8), 8000 * 61, false},
      {"a minute in the largest format", Pcm(2, 192000, 16), platform::kMaxSoundBufferBytes, true},
      {"a frame more", Pcm(2, 192000, 16), platform::kMaxSoundBufferBytes + 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundBufferDesc desc;
    desc.bufferBytes = c.bytes;
    desc.format = &c.format;
    SoundBuffer* buffer = reinterpret_cast<SoundBuffer*>(&desc);  // must be overwritten
    const int result = platform::CreateSoundBuffer(device, desc, &buffer);
    EXPECT_EQ(result == 0, c.accepted);
    // After a refusal the pointer must be null, although it went in holding a non-null address.
    EXPECT_EQ(buffer != nullptr, c.accepted);
  }
}

TEST_F(SoundDeviceTest, ConvertsEveryFormatToStereoAtTheDeviceRate) {
  const float gain = 1.0f;  // an effect plays at unity gain
  // 16-bit samples are divided by 32768, so 16384 gives 0.5. 8-bit samples are unsigned: 0xC0 is
  // 192, and (192 - 128) / 128 is 0.5. At 24 kHz two source frames become four, read at positions
  // 0, 0.5, 1 and 1.5. The second is halfway between 0 and 0.5, and the last repeats 0.5 because
  // no later frame exists to blend with.
  struct Case {
    const char* name;
    WaveFormat format;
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
    ASSERT_EQ(platform::PlaySoundBuffer(buffer, 0), 0);
    // The longest case makes 4 frames, so 8 frames also cover the silence after the end.
    const std::vector<float> out = Pull(8);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_FLOAT_EQ(out[i], c.expected[i]) << "sample " << i;
    }
    for (std::size_t i = c.expected.size(); i < out.size(); ++i) {
      EXPECT_EQ(out[i], 0.0f) << "played past its end, sample " << i;
    }
    // Released before the next case, so each pull hears one buffer alone.
    platform::ReleaseSoundBuffer(buffer);
  }
}

TEST_F(SoundDeviceTest, ResamplingKeepsTheDuration) {
  SoundBuffer* buffer = Filled(Pcm(1, 44100, 16), Mono16(1000, 44100));
  ASSERT_EQ(headless::SoundBuffers().size(), 1u);
  // frameCount is in device frames, after conversion: 44100 source frames last one second, which
  // is 48000 frames here.
  EXPECT_EQ(headless::SoundBuffers()[0].frameCount, 48000u);
  platform::ReleaseSoundBuffer(buffer);
}

TEST_F(SoundDeviceTest, PlaysOnceAndIsNeverRestartedWhileItSounds) {
  SoundBuffer* buffer = Filled(Pcm(1, 48000, 16), Mono16(8192, 100));
  // Starts at a value that is not expected below, so a call that succeeds without writing the
  // status is noticed.
  std::uint32_t status = 99;
  ASSERT_EQ(platform::GetSoundBufferStatus(buffer, &status), 0);
  EXPECT_EQ(status, 0u);

  platform::PlaySoundBuffer(buffer, 0);
  Pull(60);
  platform::PlaySoundBuffer(buffer, 0);  // still sounding: left where it is
  ASSERT_EQ(headless::PlayingVoices().size(), 1u);
  EXPECT_EQ(headless::PlayingVoices()[0].position, 60u);
  platform::GetSoundBufferStatus(buffer, &status);
  EXPECT_EQ(status, platform::kSoundStatusPlaying);

  const std::vector<float> rest = Pull(60);
  // 60 of the 100 frames are already gone, so frames 0 to 39 of this pull still carry 8192 / 32768
  // = 0.25 and frame 40 is the first silent one. A restart would have kept it sounding to frame
  // 99, and a second voice would have doubled the level.
  EXPECT_FLOAT_EQ(rest[2 * 39], 0.25f);
  EXPECT_EQ(rest[2 * 40], 0.0f) << "one voice, ended after its 100 frames";
  EXPECT_TRUE(headless::PlayingVoices().empty());

  platform::PlaySoundBuffer(buffer, 0);  // ended: starts from its beginning
  EXPECT_EQ(headless::PlayingVoices().at(0).position, 0u);
}

TEST_F(SoundDeviceTest, DifferentBuffersSoundTogether) {
  SoundBuffer* a = Filled(Pcm(1, 48000, 16), Mono16(4096, 10));
  SoundBuffer* b = Filled(Pcm(1, 48000, 16), Mono16(8192, 10));
  platform::PlaySoundBuffer(a, 0);
  platform::PlaySoundBuffer(b, 0);
  EXPECT_EQ(headless::PlayingVoices().size(), 2u);
  // 4096 / 32768 is 0.125 and 8192 / 32768 is 0.25. The voices are added and not averaged.
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.125f + 0.25f);
}

// A full-scale square wave: a few frames at the highest 16-bit value, a few
// at the lowest.
std::string FullScaleSquare(int frames) {
  // The period is 8 frames, four high and four low. The two peaks differ in size: 32767 / 32768 is
  // just under 1, while -32768 gives exactly -1.
  std::string bytes;
  for (int i = 0; i < frames; ++i) {
    bytes += Mono16(i % 8 < 4 ? 32767 : -32768, 1);
  }
  return bytes;
}

TEST_F(SoundDeviceTest, AFullScaleEffectLeavesTheDeviceAtFullScale) {
  SoundBuffer* square = Filled(Pcm(1, 48000, 16), FullScaleSquare(64));
  platform::PlaySoundBuffer(square, 0);
  const std::vector<float> out = Pull(64);
  for (int i = 0; i < 64; ++i) {
    const float in = i % 8 < 4 ? 32767 / 32768.0f : -1.0f;
    // Exact comparison works because both levels fit a float without rounding, so even a slight
    // gain or a soft curve near the top would fail here.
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
  platform::PlaySoundBuffer(a, 0);
  platform::PlaySoundBuffer(b, 0);
  // Pulling exactly two frames before the third play sets its offset, which the `i - 2` below
  // depends on.
  std::vector<float> out = Pull(2);
  platform::PlaySoundBuffer(late, 0);
  const std::vector<float> rest = Pull(62);
  out.insert(out.end(), rest.begin(), rest.end());
  const auto in = [](int frame) { return frame % 8 < 4 ? 32767 / 32768.0f : -1.0f; };
  int held = 0;
  for (int i = 0; i < 64; ++i) {
    SCOPED_TRACE(i);
    // At frame 0 the sum is about 2, at frame 2 about 3, and at frame 4 it is -2 + 0.99997, just
    // beyond -1. At frame 8 two peaks meet the late trough: 1.99994 - 1 = 0.99994, which is within
    // range and must pass unchanged.
    const float sum = in(i) + in(i) + (i >= 2 ? in(i - 2) : 0.0f);
    for (int c = 0; c < 2; ++c) {
      const float sample = out[2 * i + c];
      EXPECT_LE(std::fabs(sample), 1.0f);
      EXPECT_EQ(sample > 0, sum > 0) << "wrapped to the other side";
      if (std::fabs(sum) > 1.0f) {
        EXPECT_EQ(sample, sum > 0 ? 1.0f : -1.0f) << "held at full scale";
        ++held;
      } else {
        EXPECT_FLOAT_EQ(sample, sum) << "within full scale: unchanged";
      }
    }
  }
  // Frames 0 and 1 of each period after the first stay within range: 14 frames, or 28 of the 128
  // samples. The other 100 are held, so this check shows that the limited branch really ran.
  EXPECT_GT(held, 64) << "most of the sums lie beyond full scale";
}

TEST_F(SoundDeviceTest, LimiterPassesFullScaleAndHoldsOnlyASumBeyondIt) {
  // Values up to and including 1 come back bit for bit on both sides, with no rounding off as they
  // near the top.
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
  // Static storage lets the music lambda read this without a capture.
  static constexpr float musicPeak = 0.40f;   // -8 dBFS
  SoundBuffer* effect = Filled(Pcm(1, 48000, 16), Mono16(effectPeak, 8) + Mono16(-effectPeak, 8));
  platform::AttachMusicSource(
      [](float* stereo, int frames, void*) {
        for (int i = 0; i < frames; ++i) {
          // `i` starts at 0 in each call, so the change of sign at frame 8 lines up with the
          // effect as long as the 16 frames are asked for in one call.
          stereo[2 * i] = stereo[2 * i + 1] = i < 8 ? musicPeak : -musicPeak;
        }
      },
      nullptr);
  platform::PlaySoundBuffer(effect, 0);
  const std::vector<float> out = Pull(16);
  for (int i = 0; i < 16; ++i) {
    const float side = i < 8 ? 1.0f : -1.0f;
    // 20675 / 32768 is about 0.631, and the music adds 0.4 times kMusicGain. The sum stays below 1
    // while that gain is below about 0.92; a larger gain would bring in the limiter and fail this
    // test.
    EXPECT_EQ(out[2 * i], side * (effectPeak / 32768.0f + mixer::kMusicGain * musicPeak))
        << "frame " << i;
  }
}

TEST_F(SoundDeviceTest, MusicSourceIsMixedUnderTheEffectsUntilDetached) {
  struct Counter {
    // Totals the frames asked for over all callbacks. The source reaches it through the user
    // pointer, so it has to outlive the attachment.
    int frames = 0;
  } counter;
  platform::AttachMusicSource(
      [](float* stereo, int frames, void* user) {
        static_cast<Counter*>(user)->frames += frames;
        for (int i = 0; i < frames; ++i) {
          stereo[2 * i] = 0.5f;
          stereo[2 * i + 1] = -0.5f;
        }
      },
      &counter);
  SoundBuffer* effect = Filled(Pcm(1, 48000, 16), Mono16(8192, 4));
  platform::PlaySoundBuffer(effect, 0);
  const std::vector<float> out = Pull(3000);  // longer than one music chunk
  // The pull is served in several chunks, and their sizes must add up to the frames pulled, with
  // none asked for twice or skipped.
  EXPECT_EQ(counter.frames, 3000);
  // The mono effect adds 0.25 to both sides while the music is positive on the left and negative
  // on the right, so swapped or merged channels would show. By frame 2999 the 4-frame effect is
  // long over and the music is alone.
  EXPECT_FLOAT_EQ(out[0], 0.25f + 0.5f * mixer::kMusicGain);
  EXPECT_FLOAT_EQ(out[1], 0.25f - 0.5f * mixer::kMusicGain);
  EXPECT_FLOAT_EQ(out[2 * 2999], 0.5f * mixer::kMusicGain);

  platform::DetachMusicSource();
  EXPECT_EQ(Pull(10)[0], 0.0f);
  // The count has not moved, so the silence comes from the source no longer being called.
  EXPECT_EQ(counter.frames, 3000);
}

TEST_F(SoundDeviceTest, LostBufferRefusesToPlayUntilRestored) {
  SoundBuffer* buffer = Filled(Pcm(1, 48000, 16), Mono16(8192, 50));
  platform::PlaySoundBuffer(buffer, 0);
  headless::MarkBufferLost(buffer);
  EXPECT_TRUE(headless::PlayingVoices().empty()) << "its memory is gone";
  std::uint32_t status = 0;
  platform::GetSoundBufferStatus(buffer, &status);
  EXPECT_EQ(status, platform::kSoundStatusBufferLost);
  EXPECT_NE(platform::PlaySoundBuffer(buffer, 0), 0);

  // A refused restore must leave the buffer restorable: the same call succeeds once restoring is
  // allowed again.
  headless::RefuseRestore(true);
  EXPECT_NE(platform::RestoreSoundBuffer(buffer), 0);
  headless::RefuseRestore(false);
  EXPECT_EQ(platform::RestoreSoundBuffer(buffer), 0);
  platform::GetSoundBufferStatus(buffer, &status);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(platform::PlaySoundBuffer(buffer, 0), 0);
  EXPECT_EQ(Pull(1)[0], 0.0f) << "a restored buffer holds silence until written again";

  // Locked and handed back with nothing written, it still holds silence, not
  // the samples it held before it was lost.
  void* region = nullptr;
  std::uint32_t length = 0;
  // 100 bytes is the whole buffer, 50 frames of 2 bytes. The 0 passed to unlock means that nothing
  // was written.
  ASSERT_EQ(platform::LockSoundBuffer(buffer, 0, 100, &region, &length), 0);
  ASSERT_EQ(platform::UnlockSoundBuffer(buffer, region, 0), 0);
  EXPECT_EQ(platform::PlaySoundBuffer(buffer, 0), 0);
  EXPECT_EQ(Pull(1)[0], 0.0f) << "the lost samples came back";
}

TEST_F(SoundDeviceTest, LockGivesOnlyTheBufferAndUnlockChecksTheRegion) {
  const WaveFormat format = Pcm(1, 48000, 8);
  SoundBufferDesc desc;
  desc.bufferBytes = 10;
  desc.format = &format;
  SoundBuffer* buffer = nullptr;
  ASSERT_EQ(platform::CreateSoundBuffer(device, desc, &buffer), 0);
  void* region = nullptr;
  std::uint32_t length = 0;
  // Offset 10 is already the end of a 10-byte buffer and is refused. An offset inside it is
  // accepted and the length is cut: from 4, asking for 100 yields 6.
  EXPECT_NE(platform::LockSoundBuffer(buffer, 10, 1, &region, &length), 0);
  ASSERT_EQ(platform::LockSoundBuffer(buffer, 4, 100, &region, &length), 0);
  EXPECT_EQ(length, 6u);
  EXPECT_NE(platform::UnlockSoundBuffer(buffer, region, 7), 0) << "more than was locked";
  EXPECT_NE(platform::UnlockSoundBuffer(buffer, nullptr, 1), 0);
  // The two refused unlocks above leave the lock in place, so the right one still succeeds. It
  // then ends the lock, and repeating it fails.
  EXPECT_EQ(platform::UnlockSoundBuffer(buffer, region, 6), 0);
  EXPECT_NE(platform::UnlockSoundBuffer(buffer, region, 6), 0) << "not locked any more";
}

TEST_F(SoundDeviceTest, ReleasingTheDeviceEndsItsBuffers) {
  // The returned buffers are not kept, because releasing the device is what must end them.
  Filled(Pcm(1, 48000, 16), Mono16(1, 4));
  Filled(Pcm(1, 48000, 16), Mono16(1, 4));
  ASSERT_EQ(headless::SoundBuffers().size(), 2u);
  platform::ReleaseSoundDevice(device);
  EXPECT_TRUE(headless::SoundBuffers().empty());
  EXPECT_EQ(Pull(1)[0], 0.0f);
}

TEST_F(SoundDeviceTest, EveryOperationCanBeMadeToFail) {
  const WaveFormat format = Pcm(1, 48000, 16);
  SoundBufferDesc desc;
  desc.bufferBytes = 4;
  desc.format = &format;
  SoundBuffer* buffer = nullptr;
  // FailCall makes a single call fail, so the same create succeeds when repeated below. FailAlways
  // holds until the faults are reset.
  headless::FailCall("CreateSoundBuffer");
  EXPECT_NE(platform::CreateSoundBuffer(device, desc, &buffer), 0);
  EXPECT_EQ(buffer, nullptr);
  ASSERT_EQ(platform::CreateSoundBuffer(device, desc, &buffer), 0);
  void* region = nullptr;
  std::uint32_t length = 0;
  std::uint32_t status = 0;
  headless::FailAlways("LockSoundBuffer");
  headless::FailAlways("UnlockSoundBuffer");
  headless::FailAlways("GetSoundBufferStatus");
  headless::FailAlways("RestoreSoundBuffer");
  headless::FailAlways("PlaySoundBuffer");
  headless::FailAlways("SetSoundCooperativeLevel");
  EXPECT_NE(platform::LockSoundBuffer(buffer, 0, 4, &region, &length), 0);
  // The failed lock has left `region` null.
  EXPECT_NE(platform::UnlockSoundBuffer(buffer, region, 0), 0);
  EXPECT_NE(platform::GetSoundBufferStatus(buffer, &status), 0);
  EXPECT_NE(platform::RestoreSoundBuffer(buffer), 0);
  EXPECT_NE(platform::PlaySoundBuffer(buffer, 0), 0);
  EXPECT_NE(platform::SetSoundCooperativeLevel(device, nullptr, platform::kSoundLevelNormal), 0);
  EXPECT_TRUE(headless::PlayingVoices().empty());
  // Released first because a second device is refused anyway, which would hide whether the
  // injected fault was the cause.
  platform::ReleaseSoundDevice(device);
  headless::FailCall("CreateSoundDevice");
  EXPECT_NE(platform::CreateSoundDevice(&device), 0);
  EXPECT_EQ(device, nullptr);
}

}  // namespace
