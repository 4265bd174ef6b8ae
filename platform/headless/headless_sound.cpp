#include "platform/headless/headless_sound.h"

#include "platform/common/mixer.h"
#include "platform/headless/faults.h"

namespace platform {

// The headless device: nothing but the mixer, pulled by the test.
struct SoundDevice {};

namespace {

SoundDevice* openDevice = nullptr;
bool restoreRefused = false;

// Ends every buffer of the open device, then the device itself.
void CloseOpenDevice() {
  mixer::CloseDevice();
  delete openDevice;
  openDevice = nullptr;
}

}  // namespace

int CreateSoundDevice(SoundDevice** device) {
  *device = nullptr;
  if (headless::RecordCall("CreateSoundDevice") || openDevice != nullptr) {
    return 1;
  }
  openDevice = new SoundDevice;
  mixer::OpenDevice(mixer::kDeviceSampleRate, mixer::kDeviceBufferFrames);
  *device = openDevice;
  return 0;
}

int SetSoundCooperativeLevel(SoundDevice* /*device*/, WindowHandle /*window*/, int /*level*/) {
  return headless::RecordCall("SetSoundCooperativeLevel") ? 1 : 0;
}

int CreateSoundBuffer(SoundDevice* device, const SoundBufferDesc& desc, SoundBuffer** buffer) {
  *buffer = nullptr;
  if (headless::RecordCall("CreateSoundBuffer") || device == nullptr || device != openDevice) {
    return 1;
  }
  return mixer::CreateBuffer(desc, buffer);
}

int LockSoundBuffer(SoundBuffer* buffer, std::uint32_t offset, std::uint32_t bytes, void** region,
                    std::uint32_t* regionBytes) {
  if (headless::RecordCall("LockSoundBuffer")) {
    *region = nullptr;
    *regionBytes = 0;
    return 1;
  }
  return mixer::LockBuffer(buffer, offset, bytes, region, regionBytes);
}

int UnlockSoundBuffer(SoundBuffer* buffer, void* region, std::uint32_t bytesWritten) {
  if (headless::RecordCall("UnlockSoundBuffer")) {
    return 1;
  }
  return mixer::UnlockBuffer(buffer, region, bytesWritten);
}

int GetSoundBufferStatus(SoundBuffer* buffer, std::uint32_t* status) {
  if (headless::RecordCall("GetSoundBufferStatus")) {
    return 1;
  }
  *status = mixer::BufferStatus(*buffer);
  return 0;
}

int RestoreSoundBuffer(SoundBuffer* buffer) {
  if (headless::RecordCall("RestoreSoundBuffer") || restoreRefused) {
    return 1;
  }
  mixer::RestoreBuffer(buffer);
  return 0;
}

int PlaySoundBuffer(SoundBuffer* buffer, std::uint32_t /*flags*/) {
  if (headless::RecordCall("PlaySoundBuffer")) {
    return 1;
  }
  return mixer::PlayBuffer(buffer);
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
  mixer::Mix(stereo, frames);
}

int OutputBufferFrames() {
  return mixer::BufferFrames();
}

bool SoundDeviceOpen() {
  return openDevice != nullptr;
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
}

}  // namespace headless
}  // namespace platform
