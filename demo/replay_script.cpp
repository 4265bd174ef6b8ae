#include "demo/replay_script.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "demo/script_letters.h"

namespace grindo {

namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;

// A UTF-8 byte-order mark, which some editors put at a text file's start:
// skipped there, as the settings file skips it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only the space: a tab or a lone carriage return inside a line is a bad
// character, so that a line means what it shows.
bool IsSpace(char c) {
  return c == ' ';
}

bool IsMessage(char c) {
  return c == kScriptLeft || c == kScriptRight || c == kScriptUp || c == kScriptDown ||
         c == kScriptSpace || c == kScriptOther;
}

// One line as its characters arrive: a comment once its first character
// other than whitespace is '#', a frame line otherwise.
struct LineState {
  std::size_t length = 0;
  bool started = false;  // a character other than whitespace was met
  bool comment = false;
  bool carriageReturn = false;  // the last character was '\r': only the line's end may follow
};

// Takes one character of the line; false with error filled at a bad one.
bool TakeCharacter(char c, LineState& line, std::string& messages, ReplayScriptError& error) {
  if (++line.length > kMaxReplayLineChars) {
    error.tooLong = true;
    error.character = 0;
    return false;
  }
  if (line.comment) {
    return true;
  }
  // A CRLF line end is a line end; a carriage return anywhere else is not.
  if (line.carriageReturn) {
    error.tooLong = false;
    error.character = '\r';
    return false;
  }
  if (c == '\r') {
    line.carriageReturn = true;
    return true;
  }
  if (!line.started && !IsSpace(c)) {
    line.started = true;
    if (c == '#') {
      line.comment = true;
      return true;
    }
  }
  if (IsMessage(c)) {
    messages.push_back(c);
  } else if (c != '.' && !IsSpace(c)) {
    error.tooLong = false;
    error.character = static_cast<unsigned char>(c);
    return false;
  }
  return true;
}

}  // namespace

ReplayScriptReader::ReplayScriptReader(std::string_view text) : text_(text), pending_(text) {}

ReplayScriptReader::ReplayScriptReader(int fd)
    : fd_(fd), buffer_(std::make_unique<char[]>(kReadChunkBytes)) {}

ReplayScriptReader::~ReplayScriptReader() = default;

bool ReplayScriptReader::Refill() {
  // A text in memory was pending in full from the start, so running dry is its end.
  if (fd_ < 0 || ended_) {
    ended_ = true;
    return false;
  }
  ssize_t got = 0;
  do {
    got = read(fd_, buffer_.get(), kReadChunkBytes);
  } while (got < 0 && errno == EINTR);
  // Zero bytes mean the end of the file, a negative count an error; failed_ keeps the two apart
  // for Next.
  if (got <= 0) {
    failed_ = got < 0;
    ended_ = true;
    return false;
  }
  // The view points into buffer_, which the next read overwrites, so Refill may run only once
  // pending_ is used up.
  pending_ = std::string_view(buffer_.get(), static_cast<std::size_t>(got));
  return true;
}

ReplayScriptReader::Result ReplayScriptReader::Next(std::string& messages,
                                                    ReplayScriptError& error) {
  // A line interrupted by a bad character is never resumed: the reader stays
  // at its error.
  if (bad_) {
    error = badError_;
    messages.clear();
    return Result::kBadLine;
  }
  while (true) {
    if (pending_.empty() && ended_) {
      return failed_ ? Result::kReadFailed : Result::kEnd;
    }
    messages.clear();
    LineState line;
    bool anything = false;  // a final newline starts no empty frame
    if (++lineNumber_ == 1 && (!pending_.empty() || Refill()) &&
        pending_.starts_with(kByteOrderMark)) {
      pending_.remove_prefix(kByteOrderMark.size());
    }
    bool complete = false;
    while (!complete) {
      if (pending_.empty() && !Refill()) {
        break;
      }
      std::size_t used = 0;
      for (; used < pending_.size(); ++used) {
        const char c = pending_[used];
        if (c == '\n') {
          complete = true;
          ++used;
          break;
        }
        anything = true;
        if (!TakeCharacter(c, line, messages, error)) {
          error.line = lineNumber_;
          bad_ = true;
          badError_ = error;
          messages.clear();
          return Result::kBadLine;
        }
      }
      pending_.remove_prefix(used);
    }
    if (failed_) {
      messages.clear();
      return Result::kReadFailed;
    }
    if (!complete && !anything) {
      return Result::kEnd;
    }
    if (!line.comment) {
      return Result::kFrame;
    }
  }
}

bool ReplayScriptReader::Rewind() {
  if (fd_ >= 0 && lseek(fd_, 0, SEEK_SET) != 0) {
    return false;
  }
  // For a file text_ is empty, so this discards the rest of the old chunk and makes Next read
  // afresh from offset 0.
  pending_ = text_;
  lineNumber_ = 0;
  ended_ = false;
  failed_ = false;
  bad_ = false;
  return true;
}

bool ParseReplayScript(std::string_view text, ReplayScript& script, ReplayScriptError& error) {
  script.frameMessages.clear();
  ReplayScriptReader reader(text);
  std::string messages;
  ReplayScriptReader::Result result;
  while ((result = reader.Next(messages, error)) == ReplayScriptReader::Result::kFrame) {
    script.frameMessages.push_back(messages);
  }
  if (result != ReplayScriptReader::Result::kEnd) {
    // Frames gathered before the bad line go too, so a failed parse leaves the script empty.
    script.frameMessages.clear();
    return false;
  }
  return true;
}

std::string DescribeReplayScriptError(std::string_view scriptName, const ReplayScriptError& error) {
  // Appended piece by piece: "..." + std::string makes GCC 12 at -O3 see an
  // overlapping copy that cannot happen (-Wrestrict).
  std::string text(scriptName);
  text += ':';
  text += std::to_string(error.line);
  text += ": ";
  if (error.tooLong) {
    text += "line longer than ";
    text += std::to_string(kMaxReplayLineChars);
    text += " characters";
    return text;
  }
  char character[32];
  // Printable ASCII is quoted, as in 'q'; control characters and bytes from 0x7f up appear in hex,
  // as in 0x07.
  if (error.character >= 0x21 && error.character < 0x7f) {
    std::snprintf(character, sizeof character, "'%c'", static_cast<char>(error.character));
  } else {
    std::snprintf(character, sizeof character, "0x%02x", static_cast<unsigned>(error.character));
  }
  text += "bad character ";
  text += character;
  text += " (a frame line holds only L R U D S x . and spaces)";
  return text;
}

ReplayScriptFile::~ReplayScriptFile() {
  reader_.reset();
}

bool ReplayScriptFile::Open(const char* path, std::string& problem) {
  name_ = path;
  switch (file_.Open(path)) {
    case platform::file::OpenResult::kOpened:
      break;
    case platform::file::OpenResult::kCannotOpen:
      problem = "cannot read script '" + name_ + "': " + std::strerror(errno);
      return false;
    case platform::file::OpenResult::kNotRegular:
      problem = "script '" + name_ + "' is not a regular file";
      return false;
  }
  reader_ = std::make_unique<ReplayScriptReader>(file_.Descriptor());
  std::string messages;
  ReplayScriptError error;
  ReplayScriptReader::Result result;
  while ((result = reader_->Next(messages, error)) == ReplayScriptReader::Result::kFrame) {
    ++frames_;
  }
  if (result == ReplayScriptReader::Result::kBadLine) {
    problem = DescribeReplayScriptError(name_, error);
    return false;
  }
  // The check leaves the descriptor at the end of the file; without the rewind, NextFrame would
  // find no frames.
  if (result == ReplayScriptReader::Result::kReadFailed || !reader_->Rewind()) {
    problem = "cannot read script '" + name_ + "'";
    return false;
  }
  return true;
}

bool ReplayScriptFile::NextFrame(std::string& messages, std::string& problem) {
  // An empty problem beside a false result is how the caller recognises the normal end.
  problem.clear();
  ReplayScriptError error;
  const ReplayScriptReader::Result result = reader_->Next(messages, error);
  // With three frames counted, a fourth one falls through to the error below, as does an end after
  // two.
  if (result == ReplayScriptReader::Result::kFrame && delivered_ < frames_) {
    ++delivered_;
    return true;
  }
  if (result == ReplayScriptReader::Result::kReadFailed) {
    problem = "cannot read script '" + name_ + "'";
  } else if (result != ReplayScriptReader::Result::kEnd || delivered_ != frames_) {
    problem = "script '" + name_ + "' changed while it was replayed";
  }
  return false;
}

}  // namespace grindo
