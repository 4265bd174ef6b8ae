#pragma once

#include <vector>

#include "audio/music/music_files.h"
#include "tools/soundfont/soundfont_trim.h"

namespace grindo::soundfont {

// The presets the music of `style` can play: each melodic part's General
// MIDI program in bank 0, and for a drum part the kit of bank 128 the drum
// channel starts with (0: the music sends it no program change).
std::vector<PresetKey> MusicPresets(const music::StyleData& style);

}  // namespace grindo::soundfont
