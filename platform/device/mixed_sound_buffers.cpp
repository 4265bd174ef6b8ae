// The sound buffers of the desktop and the page alike, each one a buffer of
// the shared mixer, and the device's sharing with other programs. Creating a
// buffer and the device under it stay with each backend, which alone knows
// its open device; the headless backend has its own, with its fault checks.
#include "platform/common/mixer.h"
#include "platform/sound.h"

namespace grindo {

namespace platform {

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
