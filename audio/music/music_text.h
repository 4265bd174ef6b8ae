#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace grindo {

// Line and token reading shared by the three music file parsers.
namespace music {

// One non-empty line of a music file, split into words ('#' starts a comment).
struct TextLine {
  int number = 0;  // 1-based line number in the file
  std::vector<std::string_view> words;
};

// Splits `text` into its lines with words; false with `error` set when the text
// is too big, a line too long or holds a byte that is not printable text.
bool SplitMusicText(std::string_view text, std::vector<TextLine>& lines, std::string& error);

// A whole decimal number in [low, high] (optional leading '-'); false otherwise.
bool ParseBoundedInt(std::string_view word, int low, int high, int& value);

// "line N: what"
std::string LineError(const TextLine& line, std::string_view what);

// A pitch class from a note name: C, C#, Db ... B; false when it is none.
bool ParseNoteName(std::string_view word, int& pitchClass);

// A name of our own: 1..24 letters, digits, '_', '-', '#'.
bool IsValidName(std::string_view word);

}  // namespace music

}  // namespace grindo
