// grindo-soundfont-trim STYLE IN.sf2 OUT.sf2: writes the sound font with
// only the presets the game's music can play: the General MIDI programs of
// the style's melodic parts (bank 0) and the drum kit (bank 128, kit 0: the
// music sends no program change on the drum channel).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/music/music_files.h"
#include "tools/soundfont/music_presets.h"
#include "tools/soundfont/soundfont_trim.h"

namespace {

// An empty file gives an empty text and true; judging the contents is left to the parsers.
bool ReadFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  // Exit 2 is kept for a wrong command line; the later failures end with 1.
  if (argc != 4) {
    std::fprintf(stderr, "usage: grindo-soundfont-trim STYLE IN.sf2 OUT.sf2\n");
    return 2;
  }
  std::string styleText, fontText;
  if (!ReadFile(argv[1], styleText)) {
    std::fprintf(stderr, "grindo-soundfont-trim: cannot read %s\n", argv[1]);
    return 1;
  }
  grindo::music::StyleData style;
  std::string error;
  if (!grindo::music::ParseStyle(styleText, style, error)) {
    std::fprintf(stderr, "grindo-soundfont-trim: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!ReadFile(argv[2], fontText)) {
    std::fprintf(stderr, "grindo-soundfont-trim: cannot read %s\n", argv[2]);
    return 1;
  }
  const std::vector<uint8_t> font(fontText.begin(), fontText.end());
  const std::vector<grindo::soundfont::PresetKey> keep = grindo::soundfont::MusicPresets(style);
  const grindo::soundfont::TrimResult trimmed = grindo::soundfont::TrimSoundFont(font, keep);
  if (!trimmed.ok) {
    std::fprintf(stderr, "grindo-soundfont-trim: %s: %s\n", argv[2], trimmed.error.c_str());
    return 1;
  }
  // Trimming succeeds even when no preset matched, which would leave a font without presets; that
  // is refused before the output is opened.
  if (trimmed.presets == 0) {
    std::fprintf(stderr, "grindo-soundfont-trim: %s has none of the music's presets\n", argv[2]);
    return 1;
  }
  // Opened only after the checks on the input, because trunc empties an existing file. The font is
  // already in memory, so OUT may even name the same file as IN.
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(trimmed.bytes.data()),
            static_cast<std::streamsize>(trimmed.bytes.size()));
  // Closing flushes what is still buffered, so a full disk shows up in the test below. That test
  // also catches a failed open, since writing to an unopened stream sets its error state.
  out.close();
  if (!out) {
    std::fprintf(stderr, "grindo-soundfont-trim: cannot write %s\n", argv[3]);
    return 1;
  }
  std::printf("%s: %d presets, %d instruments, %d samples, %zu bytes of %zu\n", argv[3],
              trimmed.presets, trimmed.instruments, trimmed.samples, trimmed.bytes.size(),
              font.size());
  return 0;
}
