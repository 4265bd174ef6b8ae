#include "platform/headless/headless_sound.h"

#include <algorithm>

#include "platform/common/mixer.h"
#include "platform/common/output_watch.h"
#include "platform/headless/faults.h"

namespace grindo {

namespace platform {

// The headless device: nothing but the mixer, pulled by the test.
struct SoundDevice {};

namespace {

SoundDevice* openDevice = nullptr;
bool restoreRefused = false;
bool silentAllowed = false;
bool openSilent = false;

// The output under the device: removed when the test says so, and opened
// again unless the test still refuses.
class HeadlessOutputPort final : public OutputPort {
 public:
  bool Open() override {
    if (refusedOpens > 0) {
      --refusedOpens;
      return false;
    }
    playing = true;
    return true;
  }
  void Close() override {
    playing = false;
    removed = false;
  }
  bool Removed() override { return removed; }

  bool playing = true;
  bool removed = false;
  int refusedOpens = 0;
};

HeadlessOutputPort outputPort;
OutputWatch outputWatch(0);

// Ends every buffer of the open device, then the device itself.
void CloseOpenDevice() {
  mixer::CloseDevice();
  delete openDevice;
  openDevice = nullptr;
  openSilent = false;
}

}  // namespace

// A failing CreateSoundDevice stands for a machine without a sound output:
// where a silent device is allowed, the device opens silent instead.
SoundDevice* CreateSoundDevice() {
  const bool noOutput = headless::RecordCall("CreateSoundDevice");
  if ((noOutput && !silentAllowed) || openDevice != nullptr) {
    return nullptr;
  }
  openSilent = noOutput;
  openDevice = new SoundDevice;
  mixer::OpenDevice(mixer::kDeviceSampleRate, mixer::kDeviceBufferFrames);
  // A new device opens a new output, watched from its start.
  outputPort.playing = true;
  outputPort.removed = false;
  outputWatch = OutputWatch(mixer::FramesMixed());
  return openDevice;
}

void AllowSilentSoundDevice(bool allowed) {
  silentAllowed = allowed;
}

bool SetSoundCooperativeLevel(SoundDevice* /*device*/) {
  return !headless::RecordCall("SetSoundCooperativeLevel");
}

SoundBuffer* CreateSoundBuffer(SoundDevice* device, const SoundFormat& format,
                               std::uint32_t bytes) {
  if (headless::RecordCall("CreateSoundBuffer") || device == nullptr || device != openDevice) {
    return nullptr;
  }
  return mixer::CreateBuffer(format, bytes);
}

SoundRegion LockSoundBuffer(SoundBuffer* buffer, std::uint32_t offset, std::uint32_t bytes) {
  if (headless::RecordCall("LockSoundBuffer")) {
    return {};
  }
  return mixer::LockBuffer(buffer, offset, bytes);
}

bool UnlockSoundBuffer(SoundBuffer* buffer, SoundRegion region, std::uint32_t bytesWritten) {
  return !headless::RecordCall("UnlockSoundBuffer") &&
         mixer::UnlockBuffer(buffer, region, bytesWritten);
}

SoundBufferStatus GetSoundBufferStatus(SoundBuffer* buffer) {
  if (headless::RecordCall("GetSoundBufferStatus") || buffer == nullptr) {
    return {};
  }
  return mixer::BufferStatus(*buffer);
}

bool RestoreSoundBuffer(SoundBuffer* buffer) {
  if (headless::RecordCall("RestoreSoundBuffer") || restoreRefused || buffer == nullptr) {
    return false;
  }
  mixer::RestoreBuffer(buffer);
  return true;
}

bool PlaySoundBuffer(SoundBuffer* buffer) {
  return !headless::RecordCall("PlaySoundBuffer") && mixer::PlayBuffer(buffer);
}

void ReleaseSoundBuffer(SoundBuffer* buffer) {
  headless::RecordCall("ReleaseSoundBuffer");  // a release cannot fail
  mixer::DestroyBuffer(buffer);
}

void ReleaseSoundDevice(SoundDevice* device) {
  headless::RecordCall("ReleaseSoundDevice");  // a release cannot fail
  if (device != nullptr && device == openDevice) {
    CloseOpenDevice();
  }
}

namespace headless {
namespace {

VoiceView ViewOf(const SoundBuffer& buffer) {
  return VoiceView{&buffer,         buffer.playing,           buffer.lost,
                   buffer.position, buffer.frames.size() / 2, buffer.bytes.size()};
}

}  // namespace

void PullOutput(float* stereo, int frames) {
  if (!outputPort.playing) {
    std::fill_n(stereo, 2 * frames, 0.0f);
    return;
  }
  mixer::Mix(stereo, frames);
}

void WatchOutput(std::int64_t nowMs) {
  TendOutput(outputWatch, outputPort, mixer::FramesMixed(), nowMs);
}

void LoseOutput() {
  outputPort.removed = true;
}

void RefuseOutputOpens(int count) {
  outputPort.refusedOpens = count;
}

bool OutputPlaying() {
  return outputPort.playing;
}

int OutputOpenAttempts() {
  return outputWatch.OpenAttempts();
}

int OutputBufferFrames() {
  return mixer::BufferFrames();
}

bool SoundDeviceOpen() {
  return openDevice != nullptr;
}

bool SoundDeviceSilent() {
  return openDevice != nullptr && openSilent;
}

std::vector<VoiceView> SoundBuffers() {
  // Headless mixing runs on the test's thread, so the fields are read as they stand.
  std::vector<VoiceView> views;
  for (const SoundBuffer* buffer : mixer::LiveBuffers()) {
    views.push_back(ViewOf(*buffer));
  }
  return views;
}

std::vector<VoiceView> PlayingVoices() {
  std::vector<VoiceView> playing;
  for (const VoiceView& view : SoundBuffers()) {
    if (view.playing) {
      playing.push_back(view);
    }
  }
  return playing;
}

void MarkBufferLost(SoundBuffer* buffer) {
  mixer::MarkLost(buffer);
}

void MarkAllBuffersLost() {
  mixer::MarkAllLost();
}

void RefuseRestore(bool refuse) {
  restoreRefused = refuse;
}

void ResetHeadlessSound() {
  if (openDevice != nullptr) {
    CloseOpenDevice();
  }
  restoreRefused = false;
  silentAllowed = false;
  outputPort = HeadlessOutputPort{};
  outputWatch = OutputWatch(mixer::FramesMixed());
  mixer::ResetVolumes();
}

}  // namespace headless
}  // namespace platform

}  // namespace grindo
