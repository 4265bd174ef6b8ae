// Feeds one input to the sound font trimmer as a SoundFont 2 file: it is
// refused with a reason or trimmed, never read past its end; a trimmed font
// trims again to itself (nothing it keeps points outside it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/soundfont/soundfont_trim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using grindo::soundfont::TrimSoundFont;
  const std::vector<uint8_t> font(data, data + size);
  const std::vector<grindo::soundfont::PresetKey> keep = {{0, 0}, {0, 80}, {128, 0}};
  const grindo::soundfont::TrimResult once = TrimSoundFont(font, keep);
  if (!once.ok) {
    if (once.error.empty()) {
      std::abort();  // a refusal says why
    }
    return 0;
  }
  const grindo::soundfont::TrimResult twice = TrimSoundFont(once.bytes, keep);
  if (!twice.ok || twice.bytes != once.bytes) {
    std::abort();
  }
  return 0;
}
