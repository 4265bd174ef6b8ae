#include <SDL.h>

#include <cstdio>

#include "platform/common/mixer.h"
#include "platform/common/printable_text.h"
#include "platform/common/startup_trace.h"
#include "platform/device/sound_device.h"
#include "platform/sdl/sdl_output.h"
#include "platform/sound.h"

namespace grindo {

// The sound device on SDL's own audio: one output opened with a callback
// that runs the shared mixer, which pulls the effects' voices and the music
// source together. SDL converts the mixer's 48 kHz stereo float to whatever
// the sound card takes. A lost output is replaced under the device.
namespace platform {

// The output under it lives in sdl_output.cpp; the device itself is the
// game's handle on the mixer (device/sound_device.h).
namespace {

bool silentAllowed = false;

// The mixer at the device's own format, never pulled.
SoundDevice* OpenSilentDevice() {
  std::fprintf(stderr, "grindo-molax: no sound output (%s); muted, the game plays on silently\n",
               PrintableText(SDL_GetError()).c_str());
  return device::OpenMixedDevice(mixer::kDeviceSampleRate, mixer::kDeviceBufferFrames, true);
}

}  // namespace

void AllowSilentSoundDevice(bool allowed) {
  silentAllowed = allowed;
}

SoundDevice* CreateSoundDevice() {
  startup_trace::Mark("sounds-begin");
  if (device::OpenSoundDevice() != nullptr) {
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return silentAllowed ? OpenSilentDevice() : nullptr;
  }
  int sampleRate = 0;
  int bufferFrames = 0;
  if (!sdl::OpenWatchedOutput(&sampleRate, &bufferFrames)) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return silentAllowed ? OpenSilentDevice() : nullptr;
  }
  return device::OpenMixedDevice(sampleRate, bufferFrames, false);
}

void ReleaseSoundDevice(SoundDevice* device) {
  if (device == nullptr || device != device::OpenSoundDevice()) {
    return;
  }
  // Closing waits for a running callback, so the buffers can go after it.
  if (!device->silent) {
    sdl::CloseWatchedOutput();
  }
  device::CloseMixedDevice();
}

}  // namespace platform

}  // namespace grindo
