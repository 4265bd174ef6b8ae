#pragma once

#include "platform/window_handle.h"

// Opens the sound device and makes the five effect buffers; stores a text in
// pendingError and returns 0 on failure.
int InitSoundEffects(platform::WindowHandle window);

// Releases the sound device and, with it, the effect buffers.
void ReleaseSoundEffects();
