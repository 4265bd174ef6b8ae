/*
 * Provides the text layer under the music file parsers: reading a file within the size limit,
 * cutting it into numbered lines of words, and checking single words as numbers, note names or
 * identifiers. The words are views into the caller's text, so that text must outlive the lines and
 * stay unmodified. Failures come back as false, with a reason where there is an error argument.
 */
#include "audio/music/music_text.h"

#include "audio/music/music_files.h"
#include "platform/file/regular_file.h"

#include <cstddef>

namespace grindo {

namespace music {
namespace {

void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
      ++i;
    }
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      ++i;
    }
    // Trailing blanks leave the second scan with nothing to take, and this test keeps an empty
    // word out of the list.
    if (i > start) {
      words.push_back(line.substr(start, i - start));
    }
  }
}

bool IsTextByte(char c) {
  // Without the cast, bytes from 0x80 up could be negative where char is signed; as unsigned
  // values they fail the range test plainly.
  unsigned char u = static_cast<unsigned char>(c);
  return u == '\t' || (u >= 0x20 && u < 0x7f);
}

// '#' starts a comment at the line's start or after a blank, so that a name
// such as "C#m" keeps its sharp.
std::string_view StripComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
  }
  return line;
}

}  // namespace

bool SplitMusicText(std::string_view text, std::vector<TextLine>& lines, std::string& error) {
  lines.clear();
  if (text.size() > kMaxFileBytes) {
    error = "file too big";
    return false;
  }
  int number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Blank and comment lines count too, so the number in an error matches what an editor shows.
    ++number;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    TextLine parsed{number, {}};
    // Tested before the comment is stripped, so a long comment also counts towards the limit.
    if (line.size() > kMaxLineChars) {
      error = LineError(parsed, "line too long");
      return false;
    }
    // Stripping comes before the byte check, so a comment may hold bytes, such as accented
    // letters, that would be refused elsewhere on the line.
    line = StripComment(line);
    for (char c : line) {
      if (!IsTextByte(c)) {
        error = LineError(parsed, "not a text line");
        return false;
      }
    }
    SplitWords(line, parsed.words);
    if (!parsed.words.empty()) {
      lines.push_back(std::move(parsed));
    }
  }
  return true;
}

bool ParseBoundedInt(std::string_view word, int low, int high, int& value) {
  bool negative = !word.empty() && word[0] == '-';
  std::string_view digits = negative ? word.substr(1) : word;
  // Six digits at most keep the sum below within 999999, so it cannot overflow an int. Leading
  // zeros count towards the six, and a plus sign is refused as a non-digit.
  if (digits.empty() || digits.size() > 6) {
    return false;
  }
  int result = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') {
      return false;
    }
    result = result * 10 + (c - '0');
  }
  if (negative) {
    result = -result;
  }
  if (result < low || result > high) {
    return false;
  }
  // Reached only on success; after a refusal the caller's value is unchanged.
  value = result;
  return true;
}

std::string LineError(const TextLine& line, std::string_view what) {
  return "line " + std::to_string(line.number) + ": " + std::string(what);
}

bool ParseNoteName(std::string_view word, int& pitchClass) {
  static constexpr int kNatural[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (word.empty() || word.size() > 2 || word[0] < 'A' || word[0] > 'G') {
    return false;
  }
  int pc = kNatural[word[0] - 'A'];
  if (word.size() == 2) {
    if (word[1] == '#') {
      pc += 1;
    } else if (word[1] == 'b') {
      // Adding 11 lowers by a semitone without going negative: Cb is 0 + 11 = 11. The final modulo
      // wraps the other edge, so B# is 12 and becomes 0.
      pc += 11;
    } else {
      return false;
    }
  }
  pitchClass = pc % 12;
  return true;
}

bool IsValidName(std::string_view word) {
  if (word.empty() || word.size() > 24) {
    return false;
  }
  for (char c : word) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '#';
    if (!ok) {
      return false;
    }
  }
  return true;
}

bool ReadMusicFile(const std::string& path, std::string& text, std::string& error) {
  platform::file::RegularFile file;
  switch (file.Open(path.c_str())) {
    case platform::file::OpenResult::kOpened:
      break;
    case platform::file::OpenResult::kNotRegular:
      error = "not a regular file";
      return false;
    case platform::file::OpenResult::kCannotOpen:
      error = "cannot open the file";
      return false;
  }
  text.clear();
  file.ReadRest(text, kMaxFileBytes);
  // Size is checked before the failure state, so a text over the limit is reported as too big even
  // if reading also failed.
  if (text.size() > kMaxFileBytes) {
    error = "file too big";
    return false;
  }
  if (file.Failed()) {
    error = "cannot read the file";
    return false;
  }
  return true;
}

}  // namespace music

}  // namespace grindo
