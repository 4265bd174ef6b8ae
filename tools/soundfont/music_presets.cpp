/*
 * Turns a style's parts into a list of presets without duplicates, in part order: two melodic
 * parts with program 33 give one {0, 33}.
 */
#include "tools/soundfont/music_presets.h"

#include <algorithm>

namespace grindo::soundfont {

std::vector<PresetKey> MusicPresets(const music::StyleData& style) {
  std::vector<PresetKey> keep;
  for (const music::Part& part : style.parts) {
    const PresetKey key = part.drums ? PresetKey{128, 0} : PresetKey{0, part.program};
    if (std::find(keep.begin(), keep.end(), key) == keep.end()) {
      keep.push_back(key);
    }
  }
  return keep;
}

}  // namespace grindo::soundfont
