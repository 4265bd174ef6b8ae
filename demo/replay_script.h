#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file/regular_file.h"

namespace grindo {

// A replay script: a text, one line per frame. The characters of a line are
// the messages delivered, in order, before that frame runs:
//   L R U D  key-down of the left, right, up, down arrow
//   S        key-down of the space bar
//   x        any other message (a key release, for instance)
//   .        no message (an empty line means the same)
// Whitespace inside a line is ignored; a line whose first character other
// than whitespace is '#' is a comment and no frame. No line, a comment
// included, holds more than kMaxReplayLineChars characters before its line
// end, so one frame's messages always fit in a small, fixed amount of memory.

inline constexpr std::size_t kMaxReplayLineChars = 4096;

struct ReplayScript {
  // One entry per frame: its messages, with '.' and whitespace left out.
  std::vector<std::string> frameMessages;
};

struct ReplayScriptError {
  long long line = 0;  // counted from 1
  unsigned char character = 0;
  bool tooLong = false;  // the line is longer than kMaxReplayLineChars; no bad character
};

// Reads a script one frame at a time, from a text in memory or from an open
// file through a buffer of a fixed size, so that the memory it takes does not
// grow with the script.
class ReplayScriptReader {
 public:
  enum class Result { kFrame, kEnd, kBadLine, kReadFailed };

  explicit ReplayScriptReader(std::string_view text);
  // Reads the file from its start; the descriptor stays the caller's.
  explicit ReplayScriptReader(int fd);
  ReplayScriptReader(const ReplayScriptReader&) = delete;
  ReplayScriptReader& operator=(const ReplayScriptReader&) = delete;
  ~ReplayScriptReader();

  // kFrame with the next frame's messages; kEnd after the last frame;
  // kBadLine with error naming the line; kReadFailed when the file cannot be
  // read. After anything but kFrame the reader stays where it is.
  Result Next(std::string& messages, ReplayScriptError& error);

  // Stands before the first line again; false when the file cannot seek.
  bool Rewind();

 private:
  bool Refill();

  int fd_ = -1;
  std::string_view text_;  // the whole text; empty for a file
  std::unique_ptr<char[]> buffer_;
  std::string_view pending_;  // bytes not yet read by Next
  long long lineNumber_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  bool bad_ = false;
  ReplayScriptError badError_;
};

// Returns true and fills script, or false and names the first bad line.
bool ParseReplayScript(std::string_view text, ReplayScript& script, ReplayScriptError& error);

// "NAME:LINE: ..." for the error output.
std::string DescribeReplayScriptError(std::string_view scriptName, const ReplayScriptError& error);

// The script file of the replay tool. Opening it checks every line before
// the first frame is given, then the file is read again frame by frame.
class ReplayScriptFile {
 public:
  ReplayScriptFile() = default;
  ReplayScriptFile(const ReplayScriptFile&) = delete;
  ReplayScriptFile& operator=(const ReplayScriptFile&) = delete;
  ~ReplayScriptFile();

  // Opens the named file without waiting on it, refuses anything but a
  // regular file (after symbolic links: a FIFO, a directory or a device such
  // as /dev/zero is refused at once), checks every line and stands before the
  // first frame. False with problem set: the script's name and what is wrong,
  // with the line at fault for a bad line.
  bool Open(const char* path, std::string& problem);

  // The next frame's messages; false after the last frame, or when the file
  // no longer reads as it did when checked (then problem is set).
  bool NextFrame(std::string& messages, std::string& problem);

 private:
  std::string name_;
  platform::file::RegularFile file_;
  std::unique_ptr<ReplayScriptReader> reader_;  // reads file_, so goes first
  long long frames_ = 0;                        // counted by the check
  long long delivered_ = 0;                     // given by NextFrame since the check
};

}  // namespace grindo
