#include "app/demo/demo_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/demo/script_keys.h"
#include "demo/script_letters.h"
#include "platform/common/printable_text.h"
#include "platform/file/recording_file.h"

namespace grindo {

namespace {

constexpr auto kFlushEvery = std::chrono::milliseconds(500);

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      if (done == 0) {
        errno = EIO;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

std::string CannotRecord(const std::string& path, const char* why) {
  return "cannot record to '" + path + "': " + why;
}

// The recording's own name: that of the file a symbolic link leads to, so
// that the link stays and its file is replaced.
bool ChooseName(const std::string& path, std::string& name, std::string& problem) {
  name = path;
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) {
      return true;  // a new file (or a link to none: the link is replaced)
    }
    problem = CannotRecord(path, std::strerror(errno));
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    problem = CannotRecord(path, "it is not a regular file");
    return false;
  }
  // A file its owner keeps from being written is not replaced either (root
  // could write it, and a rename would replace it in any writable folder).
  if ((status.st_mode & S_IWUSR) == 0) {
    problem = CannotRecord(path, "the file is read-only");
    return false;
  }
  std::error_code error;
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  if (!error) {
    name = target.string();
  }
  return true;
}

}  // namespace

char ScriptLetterOf(const platform::Message& message) {
  if (message.id == platform::MessageId::KeyDown) {
    for (const ScriptKey& named : kScriptKeys) {
      if (message.wParam == named.key) {
        return named.letter;
      }
    }
  }
  return kScriptOther;
}

DemoRecorder::DemoRecorder(Clock now) : now_(std::move(now)) {}

DemoRecorder::~DemoRecorder() {
  Finish();
}

bool DemoRecorder::Open(const std::string& path, std::string_view header, std::string& problem) {
  Finish();
  if (!ChooseName(path, path_, problem)) {
    return false;
  }
  if (!CreateRecordingFile(path_, file_)) {
    problem = CannotRecord(path, std::strerror(errno));
    return false;
  }
  if (!WriteAll(file_.fd, header)) {
    problem = CannotRecord(path, std::strerror(errno));
    DiscardRecordingFile(file_);
    return false;
  }
  RemoveStaleRecordingFiles(path_);
  named_ = false;
  written_ = static_cast<off_t>(header.size());
  pending_.clear();
  line_ = ScriptFrameLine();
  lastFlush_ = now_();
  return true;
}

void DemoRecorder::TakeMessage(char letter) {
  if (Recording()) {
    line_.Add(letter);
  }
}

void DemoRecorder::EndFrame() {
  if (!Recording()) {
    return;
  }
  line_.FinishInto(pending_);
  if (named_) {
    if (now_() - lastFlush_ >= kFlushEvery) {
      Flush();
    }
    return;
  }
  if (!Flush()) {
    return;
  }
  std::string takenName;
  if (!NameRecordingFile(file_, path_, takenName)) {
    Stop("cannot name it", errno);
    return;
  }
  path_ = takenName;  // another than asked for only when a line said so
  named_ = true;
}

bool DemoRecorder::Flush() {
  lastFlush_ = now_();
  if (pending_.empty()) {
    return true;
  }
  if (!WriteAll(file_.fd, pending_)) {
    Stop("cannot write", errno);
    return false;
  }
  written_ += static_cast<off_t>(pending_.size());
  pending_.clear();
  return true;
}

void DemoRecorder::Stop(const char* what, int error) {
  std::fprintf(stderr, "grindo-molax: recording to '%s' stopped (%s: %s)\n",
               platform::PrintableText(path_).c_str(), what, std::strerror(error));
  if (!named_) {
    // Nothing of the game is in it yet: an existing file keeps its name.
    DiscardRecordingFile(file_);
    return;
  }
  // A line cut short would give its frame the wrong messages: the file ends
  // at its last whole line.
  if (ftruncate(file_.fd, written_) != 0) {
    std::fprintf(stderr, "grindo-molax: the last line of '%s' may be cut short\n",
                 platform::PrintableText(path_).c_str());
  }
  close(file_.fd);
  file_.fd = -1;
}

void DemoRecorder::Finish() {
  if (!Recording()) {
    return;
  }
  if (!named_) {
    DiscardRecordingFile(file_);
    return;
  }
  if (!Flush()) {
    return;
  }
  if (fdatasync(file_.fd) != 0 && errno != EINVAL && errno != EROFS) {
    Stop("cannot write", errno);
    return;
  }
  if (close(file_.fd) != 0) {
    const int error = errno;
    file_.fd = -1;
    std::fprintf(stderr, "grindo-molax: recording to '%s': cannot close it: %s\n",
                 platform::PrintableText(path_).c_str(), std::strerror(error));
    return;
  }
  file_.fd = -1;
}

}  // namespace grindo
