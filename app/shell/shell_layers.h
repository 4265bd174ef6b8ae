#pragma once

#include "game/sound_sink.h"
#include "platform/window_handle.h"

namespace grindo {

// The layers the shell starts, runs and stops, handed to it by the program
// before WinMain: the game's own (app/program/game_layers.h), or a test's stand-ins.
// Each set-up step stores its own text in pendingError and returns 0 on
// failure, 1 on success.
struct ShellLayers {
  int (*initDisplay)(platform::WindowHandle window);
  int (*loadSprites)();
  int (*initSoundEffects)(platform::WindowHandle window);
  int (*initMusic)();
  void (*releaseDisplay)();
  void (*releaseSoundEffects)();
  void (*releaseMusic)();
  void (*renderFrame)();
  SoundSink* sounds;  // where the rules and the space bar send sound and music
};

// Hands the shell its layers and the rules their sound sink. Until then the
// shell has layers that start, draw and sound nothing.
void InstallShellLayers(const ShellLayers& layers);

// The layers installed now.
const ShellLayers& InstalledShellLayers();

}  // namespace grindo
