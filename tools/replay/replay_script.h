#pragma once

#include <string>
#include <string_view>
#include <vector>

// A replay script: a text, one line per frame. The characters of a line are
// the messages delivered, in order, before that frame runs:
//   L R U D  key-down of the left, right, up, down arrow
//   S        key-down of the space bar
//   x        any other message (a key release, for instance)
//   .        no message (an empty line means the same)
// Whitespace inside a line is ignored; a line whose first character other
// than whitespace is '#' is a comment and no frame.

struct ReplayScript {
  // One entry per frame: its messages, with '.' and whitespace left out.
  std::vector<std::string> frameMessages;
};

struct ReplayScriptError {
  int line = 0;  // counted from 1
  unsigned char character = 0;
};

// Returns true and fills script, or false and names the first bad line.
bool ParseReplayScript(std::string_view text, ReplayScript& script, ReplayScriptError& error);

// "NAME:LINE: ..." for the error output.
std::string DescribeReplayScriptError(std::string_view scriptName, const ReplayScriptError& error);
