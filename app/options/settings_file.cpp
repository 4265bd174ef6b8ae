/*
 * Loads the settings file whole into memory, then walks it line by line and stores each value
 * straight into the caller's Options. ReadWholeFile tells a missing file from a failed one, and
 * ReadLine judges and stores a single line, returning an empty text when it is good. The first bad
 * line ends the reading; nothing here undoes the values stored from the lines before it.
 */
#include "app/options/settings_file.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "app/options/option_table.h"
#include "platform/file/regular_file.h"

namespace grindo {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Missing stands apart from Failed because ReadSettingsFile counts a missing file as success.
enum class ReadResult { Read, Missing, Failed };

// Reads at most kSettingsFileMaxBytes + 1 bytes, so that a larger file shows.
ReadResult ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
  platform::file::RegularFile file;
  switch (file.Open(path.c_str())) {
    case platform::file::OpenResult::kOpened:
      break;
    case platform::file::OpenResult::kNotRegular:
      error = path + ": not a regular file";
      return ReadResult::Failed;
    case platform::file::OpenResult::kCannotOpen:
      // ENOTDIR means that a part of the path before the last is not a folder, so the file cannot
      // exist and counts as missing too.
      if (errno == ENOENT || errno == ENOTDIR) {
        return ReadResult::Missing;
      }
      error = path + ": " + std::strerror(errno);
      return ReadResult::Failed;
  }
  file.ReadRest(text, kSettingsFileMaxBytes);
  if (file.Failed()) {
    error = path + ": " + std::strerror(errno);
    return ReadResult::Failed;
  }
  // A file of exactly 65536 bytes passes; the one extra byte that may be read is what gives a
  // larger file away.
  if (text.size() > kSettingsFileMaxBytes) {
    error = path + ": larger than " + std::to_string(kSettingsFileMaxBytes) + " bytes";
    return ReadResult::Failed;
  }
  return ReadResult::Read;
}

// Returns a view into the caller's characters, not a copy. For "  scale " first is 2 and last is
// 6, so 5 characters are kept. A blank text must return early, since there is no first character
// to count from.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool HoldsControlCharacter(std::string_view line) {
  for (const char c : line) {
    // Where char is signed, the bytes of a UTF-8 letter are negative and would pass for values
    // below 0x20; the cast keeps such letters allowed.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
      return true;
    }
  }
  return false;
}

// What is wrong with one line, or an empty text when it is good (or blank).
// A path read keeps `where` ("FILE:LINE").
std::string ReadLine(std::string_view line, const std::string& where, Options& into) {
  // Must come before the control character check, which would otherwise refuse every line of a
  // file with CRLF line ends. Only one is removed.
  if (line.ends_with('\r')) {
    line.remove_suffix(1);
  }
  if (line.size() > kSettingsLineMaxChars) {
    return "the line is longer than " + std::to_string(kSettingsLineMaxChars) + " characters";
  }
  if (HoldsControlCharacter(line)) {
    return "the line holds a control character";
  }
  line = Trimmed(line);
  // A '#' counts only at the start of the trimmed line: in "scale = 2 # big" the value is "2 #
  // big".
  if (line.empty() || line.starts_with('#')) {
    return {};
  }
  // The first '=' splits the line, so a value may hold more of them. Without one, the name below
  // is the whole line, and the check after it returns before equals + 1 could wrap round to 0.
  const size_t equals = line.find('=');
  const std::string_view name = Trimmed(line.substr(0, equals));
  if (equals == std::string_view::npos || name.empty()) {
    return "expected 'name = value'";
  }
  const OptionEntry* entry = FindOption(name);
  // The texts are appended piece by piece: "..." + std::string makes GCC 12
  // at -O3 see an overlapping copy that cannot happen (-Wrestrict).
  std::string text = entry == nullptr ? "unknown setting '" : "'";
  text += name;
  if (entry == nullptr) {
    text += '\'';
    return text;
  }
  if (entry->commandLineOnly) {
    text += "' can only be given on the command line";
    return text;
  }
  const std::string problem = StoreOption(*entry, Trimmed(line.substr(equals + 1)), into, where);
  return problem.empty() ? problem : std::string(name) + ": " + problem;
}

}  // namespace

bool ReadSettingsFile(const std::string& path, Options& into, std::string& error) {
  std::string text;
  switch (ReadWholeFile(path, text, error)) {
    case ReadResult::Missing:
      return true;
    case ReadResult::Failed:
      return false;
    case ReadResult::Read:
      break;
  }
  std::string_view all = text;
  // Some editors start a UTF-8 file with a byte-order mark.
  if (all.starts_with(kByteOrderMark)) {
    all.remove_prefix(kByteOrderMark.size());
  }
  size_t start = 0;
  // In "a=1\nb=2" the first line ends at 3 and start moves to 4; the second finds no '\n', so
  // substr clamps the length and start becomes the size, 7, which ends the loop.
  for (int number = 1; start < all.size(); ++number) {
    const size_t end = all.find('\n', start);
    const std::string_view line = all.substr(start, end - start);
    const std::string where = path + ":" + std::to_string(number);
    const std::string problem = ReadLine(line, where, into);
    if (!problem.empty()) {
      error = where + ": " + problem;
      return false;
    }
    start = end == std::string_view::npos ? all.size() : end + 1;
  }
  return true;
}

}  // namespace grindo
