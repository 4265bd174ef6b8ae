#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace grindo::soundfont {

// A preset of a SoundFont 2 file by its bank and number (bank 128 holds the
// drum kits).
struct PresetKey {
  int bank = 0;
  int preset = 0;
  bool operator==(const PresetKey&) const = default;
};

struct TrimResult {
  bool ok = false;
  std::string error;           // what is wrong with the font, when not ok
  std::vector<uint8_t> bytes;  // the trimmed font
  int presets = 0;             // kept, of those asked for that the font has
  int instruments = 0;
  int samples = 0;
};

// A SoundFont 2 file with only the presets `keep` names, the instruments
// they use and those instruments' samples (with their stereo partners); the
// zones, generators and modulators are copied unchanged but for the indices
// that point into the smaller lists, so that a synthesizer plays the kept
// presets exactly as from the whole font. A font that is not a well-formed
// 16-bit SoundFont 2 is refused with the reason.
TrimResult TrimSoundFont(const std::vector<uint8_t>& font, const std::vector<PresetKey>& keep);

}  // namespace grindo::soundfont
