#pragma once

#include "platform/sound.h"

namespace grindo {

// The sound device of the two device backends (sdl, web): the game's handle
// on the shared mixer, which outlasts any one output. Each backend opens and
// closes its output around it; mixed_sound_buffers.cpp makes the buffers on
// it. The headless twin has its own.
namespace platform {

struct SoundDevice {
  bool silent = false;  // the silent device, which nothing pulls
};

namespace device {

// Opens the mixer at the output's rate and block size and answers the one
// device (silent: nothing will pull it).
SoundDevice* OpenMixedDevice(int sampleRate, int bufferFrames, bool silent);

// The open device, or null.
SoundDevice* OpenSoundDevice();

// Closes the mixer, which ends every buffer, and the open device.
void CloseMixedDevice();

}  // namespace device
}  // namespace platform

}  // namespace grindo
