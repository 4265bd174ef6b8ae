#include "tools/replay/replay_script.h"

#include <cstdio>

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsMessage(char c) {
  return c == 'L' || c == 'R' || c == 'U' || c == 'D' || c == 'S' || c == 'x';
}

bool IsCommentLine(std::string_view line) {
  for (char c : line) {
    if (!IsSpace(c)) {
      return c == '#';
    }
  }
  return false;
}

// Returns false with the bad character when the line holds one.
bool ParseFrameLine(std::string_view line, std::string& messages, unsigned char& bad) {
  for (char c : line) {
    if (IsMessage(c)) {
      messages.push_back(c);
    } else if (c != '.' && !IsSpace(c)) {
      bad = static_cast<unsigned char>(c);
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseReplayScript(std::string_view text, ReplayScript& script, ReplayScriptError& error) {
  script.frameMessages.clear();
  int lineNumber = 0;
  std::size_t start = 0;
  // A final newline ends the last line; it does not start an empty frame.
  while (start < text.size()) {
    ++lineNumber;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (IsCommentLine(line)) {
      continue;
    }
    std::string messages;
    if (!ParseFrameLine(line, messages, error.character)) {
      error.line = lineNumber;
      script.frameMessages.clear();
      return false;
    }
    script.frameMessages.push_back(std::move(messages));
  }
  return true;
}

std::string DescribeReplayScriptError(std::string_view scriptName, const ReplayScriptError& error) {
  char character[32];
  if (error.character >= 0x21 && error.character < 0x7f) {
    std::snprintf(character, sizeof character, "'%c'", static_cast<char>(error.character));
  } else {
    std::snprintf(character, sizeof character, "0x%02x", static_cast<unsigned>(error.character));
  }
  // Appended piece by piece: "..." + std::string makes GCC 12 at -O3 see an
  // overlapping copy that cannot happen (-Wrestrict).
  std::string text(scriptName);
  text += ':';
  text += std::to_string(error.line);
  text += ": bad character ";
  text += character;
  text += " (a frame line holds only L R U D S x . and spaces)";
  return text;
}
