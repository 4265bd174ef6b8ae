// Feeds one input to the template, style and chord map parsers. An input made
// of three texts split by lines of "===" goes to all three and, when each
// parses, through the composer and the MIDI writer as well.
#include "audio/music/composer.h"
#include "audio/music/music_files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace grindo {

namespace {

using namespace music;

void ParseAlone(std::string_view text) {
  std::string error;
  TemplateData form;
  StyleData style;
  ChordMapData harmony;
  ParseTemplate(text, form, error);
  ParseStyle(text, style, error);
  ParseChordMap(text, harmony, error);
}

void ParseAndCompose(std::string_view text) {
  size_t first = text.find("\n===\n");
  if (first == std::string_view::npos) {
    return;
  }
  size_t second = text.find("\n===\n", first + 5);
  if (second == std::string_view::npos) {
    return;
  }
  std::string error;
  TemplateData form;
  StyleData style;
  ChordMapData harmony;
  if (!ParseTemplate(text.substr(0, first + 1), form, error) ||
      !ParseStyle(text.substr(first + 5, second - first - 4), style, error) ||
      !ParseChordMap(text.substr(second + 5), harmony, error)) {
    return;
  }
  for (int activity = 0; activity < 4; ++activity) {
    Piece piece;
    if (ComposePiece(style, form, harmony, activity, 1, piece, error)) {
      std::vector<uint8_t> midi = WriteMidiFile(piece);
      if (midi.size() < 22) {
        __builtin_trap();
      }
    }
  }
}

}  // namespace

}  // namespace grindo

using namespace grindo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ParseAlone(text);
  ParseAndCompose(text);
  return 0;
}
