// The sound device and buffers of the two device backends (sdl, web), each
// buffer one of the shared mixer, and the device's sharing with other
// programs; the headless twin has its own, with its fault checks.
#include "platform/common/mixer.h"
#include "platform/device/sound_device.h"
#include "platform/sound.h"

namespace grindo {

namespace platform {
namespace {

SoundDevice* openDevice = nullptr;

}  // namespace

namespace device {

SoundDevice* OpenMixedDevice(int sampleRate, int bufferFrames, bool silent) {
  mixer::OpenDevice(sampleRate, bufferFrames);
  openDevice = new SoundDevice{silent};
  return openDevice;
}

SoundDevice* OpenSoundDevice() {
  return openDevice;
}

void CloseMixedDevice() {
  mixer::CloseDevice();
  delete openDevice;
  openDevice = nullptr;
}

}  // namespace device

SoundBuffer* CreateSoundBuffer(SoundDevice* device, const SoundFormat& format,
                               std::uint32_t bytes) {
  if (device == nullptr || device != openDevice) {
    return nullptr;
  }
  return mixer::CreateBuffer(format, bytes);
}

// SDL shares the device with other programs on its own, and the browser its
// output with every other page: always granted.
bool SetSoundCooperativeLevel(SoundDevice* /*device*/) {
  return true;
}

SoundRegion LockSoundBuffer(SoundBuffer* buffer, std::uint32_t offset, std::uint32_t bytes) {
  return mixer::LockBuffer(buffer, offset, bytes);
}

bool UnlockSoundBuffer(SoundBuffer* buffer, SoundRegion region, std::uint32_t bytesWritten) {
  return mixer::UnlockBuffer(buffer, region, bytesWritten);
}

SoundBufferStatus GetSoundBufferStatus(SoundBuffer* buffer) {
  return buffer != nullptr ? mixer::BufferStatus(*buffer) : SoundBufferStatus{};
}

// Neither SDL nor the page ever takes a buffer's memory away, so there is
// nothing to give back.
bool RestoreSoundBuffer(SoundBuffer* /*buffer*/) {
  return true;
}

bool PlaySoundBuffer(SoundBuffer* buffer) {
  return mixer::PlayBuffer(buffer);
}

void ReleaseSoundBuffer(SoundBuffer* buffer) {
  mixer::DestroyBuffer(buffer);
}

}  // namespace platform

}  // namespace grindo
