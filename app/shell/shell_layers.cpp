/*
 * Holds the one table of function pointers through which the shell reaches its layers, replaced
 * whole on each install.
 */
#include "app/shell/shell_layers.h"

namespace grindo {

namespace {

int StartNothing(platform::WindowHandle /*window*/) {
  return 1;
}

int StartNothingElse() {
  return 1;
}

void DoNothing() {}

constexpr ShellLayers kNoLayers = {StartNothing,     StartNothingElse, StartNothing,
                                   StartNothingElse, DoNothing,        DoNothing,
                                   DoNothing,        DoNothing,        nullptr};

ShellLayers installedLayers = kNoLayers;

}  // namespace

void InstallShellLayers(const ShellLayers& layers) {
  // A copy: the caller's struct may go, but the sink behind `sounds` must stay alive.
  installedLayers = layers;
  InstallSoundSink(layers.sounds);
}

const ShellLayers& InstalledShellLayers() {
  return installedLayers;
}

}  // namespace grindo
