#pragma once

#include "app/shell/shell_layers.h"

namespace grindo {

// The game's layers: the display and sprites of video/, the effects and the
// music of audio/, the frame of frame/. The rules' sound requests go to the
// audio layer's PlayEffect, MusicPlay and MusicSetTempo.
ShellLayers GameLayers();

}  // namespace grindo
