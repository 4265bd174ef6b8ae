#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window_handle.h"

namespace grindo {

// Recorders standing in for the screen, sound and music layers and the frame,
// installed as the shell's layers by ResetLayers, so the shell is tested alone. Each set-up step
// starts with RecordCall under its own name (so a test fails it like a platform operation) and
// stores a text of its own on failure; each release records its call and which objects it really
// released.
namespace fake {

inline constexpr const char* kDisplayText = "display step failed";
inline constexpr const char* kSpritesText = "sprites step failed";
inline constexpr const char* kSoundText = "sound step failed";
inline constexpr const char* kMusicText = "music step failed";

struct Layers {
  std::vector<std::string> objectsReleased;  // in release order
  std::vector<platform::WindowHandle> windowsHandedOn;
  int framesRun = 0;
  int musicPlays = 0;
  std::function<void()> onFrame;  // runs inside each frame
};

Layers& TheLayers();

// Forgets every object, count and hook and installs the recorders.
void ResetLayers();

}  // namespace fake

}  // namespace grindo
