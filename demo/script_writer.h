#pragma once

#include <string>
#include <string_view>

namespace grindo {

// The pieces a program needs to write a replay script (demo/replay_script.h)
// that the reader takes as it stands: comment lines that stay one line each,
// and frame lines that never outgrow the line limit.

// Appends "# text" and a line end. A control character in text (a line end
// in a file name, say) is written as '?', so the comment stays one line, and
// a text too long for a line is cut, ending in "...".
void AppendScriptComment(std::string& out, std::string_view text);

// One frame's messages as they arrive (L R U D S x), written out when the
// frame runs. A flood of messages before one frame (thousands while frames
// starve) is folded into its equivalent: what a line leaves behind is which
// arrow, if any, its last message holds and whether, and how often, the space
// bar was pressed; so a full line becomes its spaces followed by its last
// arrow. Only the count of music restarts in such a frame can then be lower
// (at least kMaxReplayLineChars - 2 are kept); the game's state is the same.
class ScriptFrameLine {
 public:
  void Add(char message);

  // Appends the messages (a '.' when there were none) and a line end, and
  // starts the next frame's line.
  void FinishInto(std::string& out);

  const std::string& Messages() const { return messages_; }

 private:
  void Fold();

  std::string messages_;
};

}  // namespace grindo
