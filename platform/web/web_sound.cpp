#include <emscripten.h>

#include <vector>

#include "platform/common/mixer.h"
#include "platform/device/sound_device.h"
#include "platform/sound.h"
#include "platform/web/web_page.h"

namespace grindo {

// The sound device on the page's Web Audio output: the page pulls the shared
// mixer block by block (grindo_web_mix) on the page's own thread, from the
// first key press or click on; before that it pulls and drops the blocks
// the time would have played, so that the effects and the music keep their
// places.
namespace platform {

namespace {

constexpr int kPageBlockFrames = 1024;

std::vector<float>& MixBlock() {
  static std::vector<float> block;
  return block;
}

}  // namespace

// The page's output opens without any device of the machine's (the browser
// starts it at the first gesture), so a silent stand-in is never needed.
void AllowSilentSoundDevice(bool /*allowed*/) {}

SoundDevice* CreateSoundDevice() {
  if (device::OpenSoundDevice() != nullptr) {
    return nullptr;
  }
  const int sampleRate = grindo_page_open_sound();
  if (sampleRate <= 0) {
    return nullptr;
  }
  return device::OpenMixedDevice(sampleRate, kPageBlockFrames, false);
}

void ReleaseSoundDevice(SoundDevice* device) {
  if (device == nullptr || device != device::OpenSoundDevice()) {
    return;
  }
  grindo_page_close_sound();
  device::CloseMixedDevice();
}

}  // namespace platform

}  // namespace grindo

// Called by the page: mixes `frames` frames of interleaved stereo float and
// answers where they are (valid until the next call); null while the device
// is closed or for a count out of range.
extern "C" EMSCRIPTEN_KEEPALIVE const float* grindo_web_mix(int frames) {
  namespace platform = grindo::platform;
  if (!platform::mixer::IsDeviceOpen() || frames <= 0 || frames > 16384) {
    return nullptr;
  }
  std::vector<float>& block = platform::MixBlock();
  block.resize(static_cast<std::size_t>(frames) * 2);
  platform::mixer::Mix(block.data(), frames);
  return block.data();
}
