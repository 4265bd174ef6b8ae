/*
 * Mixes sound buffers and one music source into interleaved stereo floats at the device's rate. A
 * buffer is created while the device is open, filled between LockBuffer and UnlockBuffer, which
 * converts its bytes to frames at that rate, and then played; Mix adds the frames of playing
 * buffers, then the music, and limits the sum. One mutex keeps Mix apart from changes to the
 * buffer list, frames, positions and gains, and LockOutput hands that same mutex to outside
 * callers.
 */
#include "platform/common/mixer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/audio_output.h"

namespace grindo {

namespace platform::mixer {
namespace {

constexpr int kMusicChunkFrames = 1024;

struct MixerState {
  std::mutex mutex;
  std::atomic<int> sampleRate{0};             // read by the music source while Mix holds the lock
  std::atomic<std::uint64_t> framesMixed{0};  // read by the device's watch without the lock
  int bufferFrames = 0;
  // Owned here: a pointer from CreateBuffer stays valid until DestroyBuffer or CloseDevice deletes
  // it.
  std::vector<SoundBuffer*> buffers;
  MusicRenderFn music = nullptr;
  void* musicUser = nullptr;
  Volumes volumes;
  // The volumes as the gains Mix applies: at 100 exactly 1 and kMusicGain,
  // so the samples are the game's own, bit for bit.
  float effectsGain = 1.0f;
  float musicGain = kMusicGain;
  // One chunk of interleaved stereo, kept here so that mixing music allocates nothing; used only
  // under the mutex.
  std::array<float, 2 * kMusicChunkFrames> musicScratch{};
};

MixerState& State() {
  static MixerState state;
  return state;
}

// The caller holds the mutex already; a std::mutex must not be locked twice by one thread.
void DestroyAllLocked(MixerState& state) {
  for (SoundBuffer* buffer : state.buffers) {
    delete buffer;
  }
  state.buffers.clear();
}

// Maps a sample to -1 up to just under 1. In 8 bits, 0 gives -1, 128 gives 0 and 255 gives 0.992;
// 16-bit samples are signed, low byte first, so the bytes 0x00 0x80 give -1.
float DecodeSample(const std::uint8_t* sample, int bits) {
  if (bits == 8) {
    return (static_cast<int>(sample[0]) - 128) / 128.0f;
  }
  auto value = static_cast<std::int16_t>(sample[0] | (sample[1] << 8));
  return value / 32768.0f;
}

// Whole frames at the buffer's own rate, mono copied to both sides.
std::vector<float> DecodeStereo(const SoundFormat& format, const std::uint8_t* bytes,
                                std::size_t byteCount) {
  const std::size_t frameCount = byteCount / format.blockAlign;
  const int sampleBytes = format.bitsPerSample / 8;
  std::vector<float> stereo(frameCount * 2);
  for (std::size_t i = 0; i < frameCount; ++i) {
    const std::uint8_t* frame = bytes + i * format.blockAlign;
    float left = DecodeSample(frame, format.bitsPerSample);
    float right =
        format.channels == 2 ? DecodeSample(frame + sampleBytes, format.bitsPerSample) : left;
    stereo[2 * i] = left;
    stereo[2 * i + 1] = right;
  }
  return stereo;
}

// Taken by value: at the device's own rate the decoded frames are moved
// through, not copied.
std::vector<float> Resample(std::vector<float> in, std::uint64_t inRate, std::uint64_t outRate) {
  const std::uint64_t inFrames = in.size() / 2;
  if (inRate == outRate || inFrames == 0) {
    return in;
  }
  // Rounded up so the tail is kept: 3 frames from 44100 to 22050 Hz give 2, not 1.
  const std::uint64_t outFrames = (inFrames * outRate + inRate - 1) / inRate;
  std::vector<float> out(outFrames * 2);
  for (std::uint64_t i = 0; i < outFrames; ++i) {
    // The source position is worked out afresh in whole numbers, so no rounding error builds up.
    // From 22050 to 44100 Hz, output frame 3 gives 66150 / 44100: source frame 1 and a fraction of
    // 0.5, halfway to frame 2. The last source frame has no successor and is blended with itself.
    const std::uint64_t scaled = i * inRate;
    const std::uint64_t i0 = scaled / outRate;
    const std::uint64_t i1 = std::min(i0 + 1, inFrames - 1);
    const float frac = static_cast<float>(scaled % outRate) / static_cast<float>(outRate);
    for (int c = 0; c < 2; ++c) {
      out[2 * i + c] = in[2 * i0 + c] * (1.0f - frac) + in[2 * i1 + c] * frac;
    }
  }
  return out;
}

// Adds one voice and advances it; a voice that reaches its end stops and
// starts from its beginning the next time it is played.
void AddVoice(SoundBuffer& voice, float gain, float* stereo, int frames) {
  const std::size_t total = voice.frames.size() / 2;
  // With 1000 frames in total, position 900 and 256 asked for, only 100 are added; the rest of the
  // output is left as it was.
  const std::size_t count = std::min<std::size_t>(frames, total - std::min(voice.position, total));
  const float* source = voice.frames.data() + 2 * voice.position;
  for (std::size_t i = 0; i < 2 * count; ++i) {
    stereo[i] += gain * source[i];
  }
  voice.position += count;
  // A buffer never yet unlocked has no frames, so it stops at its first mix.
  if (voice.position >= total) {
    voice.playing = false;
    voice.position = 0;
  }
}

void AddMusic(MixerState& state, float* stereo, int frames) {
  if (state.music == nullptr) {
    return;
  }
  // 2500 frames are rendered as 1024, 1024 and 452, so the scratch array is never overrun.
  for (int done = 0; done < frames; done += kMusicChunkFrames) {
    const int chunk = std::min(kMusicChunkFrames, frames - done);
    std::fill_n(state.musicScratch.data(), 2 * chunk, 0.0f);
    // Runs with the mutex held, so the source must not call anything here that locks it;
    // OutputSampleRate does not.
    state.music(state.musicScratch.data(), chunk, state.musicUser);
    for (int i = 0; i < 2 * chunk; ++i) {
      stereo[2 * done + i] += state.musicGain * state.musicScratch[i];
    }
  }
}

// Silence in the buffer's own format: unsigned 8-bit sound is centred on 128.
std::uint8_t SilenceByte(const SoundFormat& format) {
  return format.bitsPerSample == 8 ? 128 : 0;
}

// Linear in amplitude: the fraction of full loudness.
float GainOf(int volume) {
  return static_cast<float>(volume) / 100.0f;
}

void MarkLostLocked(SoundBuffer& buffer) {
  buffer.lost = true;
  buffer.playing = false;
  buffer.position = 0;
}

}  // namespace

void OpenDevice(int sampleRate, int bufferFrames) {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  state.sampleRate = sampleRate;
  state.bufferFrames = bufferFrames;
}

void CloseDevice() {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  DestroyAllLocked(state);
  // A rate of 0 stands for a closed device: IsDeviceOpen tests it and Mix then writes silence. The
  // music source and the volumes outlast the closing.
  state.sampleRate = 0;
  state.bufferFrames = 0;
}

bool IsDeviceOpen() {
  return State().sampleRate != 0;
}

int BufferFrames() {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  return state.bufferFrames;
}

bool IsPlayableFormat(const SoundFormat& format) {
  const bool channelsOk = format.channels == 1 || format.channels == 2;
  const bool bitsOk = format.bitsPerSample == 8 || format.bitsPerSample == 16;
  const bool rateOk =
      format.samplesPerSec >= kMinSoundBufferRate && format.samplesPerSec <= kMaxSoundBufferRate;
  // 16-bit stereo must have a blockAlign of 4. The check also keeps zero out of the divisions by
  // blockAlign in CreateBuffer and DecodeStereo.
  return format.formatTag == kWaveFormatPcm && channelsOk && bitsOk && rateOk &&
         format.blockAlign == format.channels * format.bitsPerSample / 8;
}

SoundBuffer* CreateBuffer(const SoundFormat& format, std::uint32_t bytes) {
  if (!IsDeviceOpen() || bytes == 0 || !IsPlayableFormat(format)) {
    return nullptr;
  }
  const std::uint64_t frames = bytes / format.blockAlign;
  if (frames > std::uint64_t{format.samplesPerSec} * kMaxSoundBufferSeconds) {
    return nullptr;
  }
  // Built before the mutex is taken, so mixing does not wait for the allocation.
  auto* made = new SoundBuffer;
  made->format = format;
  // A new buffer holds silence in its own format.
  made->bytes.assign(bytes, SilenceByte(format));
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  state.buffers.push_back(made);
  return made;
}

// Hands out one region at a time, cut at the buffer's end with no wrap to its start: 200 bytes at
// offset 900 of 1000 become 100. No mutex is needed against Mix, which reads the converted frames
// and never these bytes.
SoundRegion LockBuffer(SoundBuffer* buffer, std::uint32_t offset, std::uint32_t bytes) {
  if (buffer == nullptr || buffer->lockedRegion != nullptr || offset >= buffer->bytes.size()) {
    return {};
  }
  const std::uint32_t available = static_cast<std::uint32_t>(buffer->bytes.size()) - offset;
  buffer->lockedRegion = buffer->bytes.data() + offset;
  buffer->lockedBytes = std::min(bytes, available);
  return SoundRegion{buffer->lockedRegion, buffer->lockedBytes};
}

bool UnlockBuffer(SoundBuffer* buffer, SoundRegion region, std::uint32_t bytesWritten) {
  if (buffer == nullptr || region.bytes == nullptr || region.bytes != buffer->lockedRegion ||
      bytesWritten > buffer->lockedBytes) {
    return false;
  }
  buffer->lockedRegion = nullptr;
  buffer->lockedBytes = 0;
  // The whole buffer is converted, not just the region written, and outside the mutex so that
  // mixing goes on meanwhile.
  std::vector<float> converted = ConvertToStereo(buffer->format, buffer->bytes.data(),
                                                 buffer->bytes.size(), State().sampleRate);
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  // The swap keeps the locked stretch short; the old frames are freed after the mutex is released,
  // since converted was declared before the lock.
  buffer->frames.swap(converted);
  // A playing buffer carries on from its position in the new samples unless they end before it.
  if (buffer->position >= buffer->frames.size() / 2) {
    buffer->playing = false;
    buffer->position = 0;
  }
  return true;
}

SoundBufferStatus BufferStatus(const SoundBuffer& buffer) {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  return SoundBufferStatus{buffer.playing, buffer.lost};
}

bool PlayBuffer(SoundBuffer* buffer) {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  // A lost buffer is refused until RestoreBuffer clears the mark.
  if (buffer == nullptr || buffer->lost) {
    return false;
  }
  // Still sounding: left where it is, no restart and no second voice.
  buffer->playing = true;
  return true;
}

void DestroyBuffer(SoundBuffer* buffer) {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  // The pointer is looked up before it is used, so null or one no longer listed does nothing. The
  // mutex keeps Mix from reading the buffer while it is deleted.
  auto it = std::find(state.buffers.begin(), state.buffers.end(), buffer);
  if (it != state.buffers.end()) {
    state.buffers.erase(it);
    delete buffer;
  }
}

void MarkLost(SoundBuffer* buffer) {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  MarkLostLocked(*buffer);
}

void MarkAllLost() {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  for (SoundBuffer* buffer : state.buffers) {
    MarkLostLocked(*buffer);
  }
}

void RestoreBuffer(SoundBuffer* buffer) {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  buffer->lost = false;
  // Both the written bytes and their converted frames, so a later lock and
  // unlock cannot bring back the samples that were lost.
  std::fill(buffer->bytes.begin(), buffer->bytes.end(), SilenceByte(buffer->format));
  // The length stays, so the buffer can be played at once, as silence, until it is written again.
  std::fill(buffer->frames.begin(), buffer->frames.end(), 0.0f);
}

std::vector<const SoundBuffer*> LiveBuffers() {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  // A copy of the list: the pointers in it are good only until their buffers are destroyed.
  return {state.buffers.begin(), state.buffers.end()};
}

std::vector<float> ConvertToStereo(const SoundFormat& format, const std::uint8_t* bytes,
                                   std::size_t byteCount, int outRate) {
  if (!IsPlayableFormat(format) || outRate <= 0) {
    return {};
  }
  return Resample(DecodeStereo(format, bytes, byteCount), format.samplesPerSec,
                  static_cast<std::uint64_t>(outRate));
}

Volumes CurrentVolumes() {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  return state.volumes;
}

void ResetVolumes() {
  SetOutputVolumes(100, 100);
}

float Limit(float sample) {
  return std::clamp(sample, -1.0f, 1.0f);
}

void Mix(float* stereo, int frames) {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  std::fill_n(stereo, 2 * frames, 0.0f);
  // Counted before the closed check, so the count advances through silence too.
  state.framesMixed.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
  if (state.sampleRate == 0) {
    return;
  }
  for (SoundBuffer* voice : state.buffers) {
    if (voice->playing) {
      AddVoice(*voice, state.effectsGain, stereo, frames);
    }
  }
  AddMusic(state, stereo, frames);
  // Limited once, after everything is added: 0.8 + 0.8 - 0.9 comes out as 0.7, where limiting
  // after each voice would give 0.1.
  for (int i = 0; i < 2 * frames; ++i) {
    stereo[i] = Limit(stereo[i]);
  }
}

std::uint64_t FramesMixed() {
  // Relaxed order is enough for a bare count; it tells a reader nothing about the state of other
  // memory.
  return State().framesMixed.load(std::memory_order_relaxed);
}

}  // namespace platform::mixer

// The output seam the music codes against, the same on every backend (sdl, web,
// headless).
namespace platform {

int OutputSampleRate() {
  return mixer::State().sampleRate;
}

void AttachMusicSource(MusicRenderFn render, void* user) {
  mixer::MixerState& state = mixer::State();
  // Mix holds this mutex while it calls the source, so once this returns the former source is no
  // longer running and its user data can be released.
  std::lock_guard lock(state.mutex);
  state.music = render;
  state.musicUser = user;
}

void DetachMusicSource() {
  AttachMusicSource(nullptr, nullptr);
}

void SetOutputVolumes(int music, int effects) {
  mixer::MixerState& state = mixer::State();
  std::lock_guard lock(state.mutex);
  state.volumes.music = std::clamp(music, 0, 100);
  state.volumes.effects = std::clamp(effects, 0, 100);
  // The gains are worked out here, not in Mix: music at 50 gives half of kMusicGain, and 150 is
  // first cut to 100.
  state.musicGain = mixer::kMusicGain * mixer::GainOf(state.volumes.music);
  state.effectsGain = mixer::GainOf(state.volumes.effects);
}

void LockOutput() {
  // Until UnlockOutput, which the same thread must call, Mix waits, and that thread must not call
  // functions here that take the mutex, such as PlayBuffer or SetOutputVolumes.
  mixer::State().mutex.lock();
}

void UnlockOutput() {
  mixer::State().mutex.unlock();
}

}  // namespace platform

}  // namespace grindo
