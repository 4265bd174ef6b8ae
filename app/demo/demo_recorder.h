#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "demo/script_writer.h"
#include "platform/file/recording_file.h"
#include "platform/window.h"

namespace grindo {

// The script letter of a message that the window procedure takes: L R U D S
// for a key-down of an arrow or the space bar, x for every other message
// (all that the rules see of any of them is that it clears the arrow flags).
char ScriptLetterOf(const platform::Message& message);

// Writes a game as a replay script while it runs: the header, then one line
// per frame with the messages taken before it.
//
// The file is made without a name (or, where the file system cannot, under
// a temporary one beside the recording's: platform/file/recording_file.h) and put in
// place of NAME when the first frame's line is written, so an existing file
// is never written into: until the first frame it stays as it was, from then
// on NAME is the new recording (should NAME not be replaceable, the recording
// goes on as NAME.kept-PID-N, which a line on standard error gives). Lines go to the file at the
// first frame, then at least every half second, and when the recording is finished; only whole
// lines are ever written, so the file reads as a script at any moment, also
// after the program is killed. A write that fails stops the recording (one
// line on standard error) and cuts the file back to its last whole line; the
// game goes on.
class DemoRecorder {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit DemoRecorder(Clock now = std::chrono::steady_clock::now);
  DemoRecorder(const DemoRecorder&) = delete;
  DemoRecorder& operator=(const DemoRecorder&) = delete;
  ~DemoRecorder();

  // Makes the temporary file and writes the header (comment lines) into it.
  // False with problem set, and no file left behind, when path names
  // something other than a regular file or its folder takes no new file.
  bool Open(const std::string& path, std::string_view header, std::string& problem);

  bool Recording() const { return file_.fd >= 0; }

  // A message taken before the coming frame.
  void TakeMessage(char letter);

  // The frame runs: its line is ended.
  void EndFrame();

  // Writes the lines left and closes the file. A recording in which no frame
  // ran (a start-up that failed) is removed, leaving an existing file under
  // the name as it was.
  void Finish();

  // Where the recording can be read: before the first frame, its file's
  // temporary name or its /proc/self/fd link; then its name.
  std::string CurrentPath() const { return named_ ? path_ : ReadablePath(file_); }

  // Writes the whole lines so far to the file now, for a reader that wants
  // the recording up to this moment (the browser page's). False when a
  // write failed, which stops the recording as any failed write does.
  bool Flush();

 private:
  void Stop(const char* what, int error);

  Clock now_;
  std::string path_;
  RecordingFile file_;
  bool named_ = false;
  off_t written_ = 0;  // bytes of whole lines in the file
  std::string pending_;
  ScriptFrameLine line_;
  std::chrono::steady_clock::time_point lastFlush_;
};

}  // namespace grindo
