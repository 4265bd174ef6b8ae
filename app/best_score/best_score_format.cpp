#include "app/best_score/best_score_format.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace grindo {

namespace {

constexpr std::string_view kVersionPrefix = "grindo-molax record ";

// A UTF-8 byte-order mark, which some editors put at a text file's start:
// skipped there, as in the settings file and the scripts.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The version line: the prefix and a whole number.
bool ReadVersion(std::string_view line, std::string& problem) {
  if (!line.starts_with(kVersionPrefix) || !AllDigits(line.substr(kVersionPrefix.size()))) {
    problem =
        "the first line is not 'grindo-molax record " + std::to_string(kBestScoreVersion) + "'";
    return false;
  }
  const std::string_view version = line.substr(kVersionPrefix.size());
  if (version != std::to_string(kBestScoreVersion)) {
    problem = "it is of another version than " + std::to_string(kBestScoreVersion);
    return false;
  }
  return true;
}

bool ReadScore(std::string_view line, std::uint32_t& score, std::string& problem) {
  if (line.starts_with('-') && AllDigits(line.substr(1))) {
    problem = "the score is negative";
    return false;
  }
  if (!AllDigits(line)) {
    problem = "the score is not a whole number";
    return false;
  }
  const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), score);
  if (error != std::errc() || rest != line.data() + line.size()) {
    problem =
        "the score is larger than " + std::to_string(std::numeric_limits<std::uint32_t>::max());
    return false;
  }
  return true;
}

}  // namespace

std::string BestScoreText(std::uint32_t score) {
  std::string text(kVersionPrefix);
  text += std::to_string(kBestScoreVersion);
  text += '\n';
  text += std::to_string(score);
  text += '\n';
  return text;
}

std::string BestScoreTooLargeProblem() {
  return "it is larger than " + std::to_string(kBestScoreMaxBytes) + " bytes";
}

bool ParseBestScoreText(std::string_view text, std::uint32_t& score, std::string& problem) {
  if (text.empty()) {
    problem = "it is empty";
    return false;
  }
  if (text.size() > kBestScoreMaxBytes) {
    problem = BestScoreTooLargeProblem();
    return false;
  }
  if (text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  // Two lines, the last one's end of line optional. An editor of another
  // system may end them with CR LF: the same text, as a player means it.
  if (text.ends_with("\r\n")) {
    text.remove_suffix(2);
  } else if (text.ends_with('\n')) {
    text.remove_suffix(1);
  }
  const size_t end = text.find('\n');
  std::string_view versionLine = text.substr(0, end);
  if (end != std::string_view::npos && versionLine.ends_with('\r')) {
    versionLine.remove_suffix(1);
  }
  if (!ReadVersion(versionLine, problem)) {
    return false;
  }
  if (end == std::string_view::npos) {
    problem = "it holds no score line";
    return false;
  }
  const std::string_view scoreLine = text.substr(end + 1);
  if (scoreLine.find('\n') != std::string_view::npos) {
    problem = "it holds more than two lines";
    return false;
  }
  return ReadScore(scoreLine, score, problem);
}

}  // namespace grindo
