#include "platform/file/recording_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/common/printable_text.h"

namespace grindo {

namespace {

constexpr int kNameAttempts = 100;
constexpr std::string_view kTemporaryTag = ".tmp-";
constexpr std::string_view kKeptTag = ".kept-";

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// NAME + tag + PID-N: the process's own, N counting names already taken.
std::string NameBeside(const std::string& path, std::string_view tag, int attempt) {
  return path + std::string(tag) + std::to_string(getpid()) + "-" + std::to_string(attempt);
}

// The link to an unnamed file that linkat follows.
std::string ProcPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

bool LinkUnderTemporaryName(RecordingFile& file, const std::string& path) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = NameBeside(path, kTemporaryTag, attempt);
    if (linkat(AT_FDCWD, ProcPath(file.fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) ==
        0) {
      file.temporaryName = name;
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

// The recording keeps a name no later start takes for a stale temporary file.
void KeepAside(RecordingFile& file, const std::string& path, int error, std::string& takenName) {
  takenName = file.temporaryName;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string kept = NameBeside(path, kKeptTag, attempt);
    // A new name and then the old one let go: never over a file of that name.
    if (link(file.temporaryName.c_str(), kept.c_str()) == 0) {
      unlink(file.temporaryName.c_str());
      takenName = kept;
      file.temporaryName.clear();
      break;
    }
    if (errno != EEXIST) {
      break;
    }
  }
  std::fprintf(stderr, "grindo-molax: cannot replace '%s' (%s); recording into '%s'\n",
               platform::PrintableText(path).c_str(), std::strerror(error),
               platform::PrintableText(takenName).c_str());
}

// "PID-N" with both numbers in decimal digits and nothing else.
bool ParseTemporarySuffix(std::string_view suffix, pid_t& pid) {
  const char* end = suffix.data() + suffix.size();
  const auto [afterPid, pidError] = std::from_chars(suffix.data(), end, pid);
  if (pidError != std::errc() || afterPid == suffix.data() || pid <= 0 || afterPid == end ||
      *afterPid != '-' || afterPid + 1 == end) {
    return false;
  }
  for (const char* digit = afterPid + 1; digit != end; ++digit) {
    if (*digit < '0' || *digit > '9') {
      return false;
    }
  }
  return true;
}

bool ProcessEnded(pid_t pid) {
  return kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

bool CreateRecordingFile(const std::string& path, RecordingFile& file) {
  file = RecordingFile{};
  // 0666 as for any new file: the umask decides.
  file.fd = open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (file.fd >= 0) {
    if (access(ProcPath(file.fd).c_str(), F_OK) == 0) {
      return true;
    }
    close(file.fd);  // without /proc the file could never be linked in place
    file.fd = -1;
  }
  // No unnamed files here (or no folder: the named file's error tells).
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = NameBeside(path, kTemporaryTag, attempt);
    file.fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file.fd >= 0) {
      file.temporaryName = name;
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

std::string ReadablePath(const RecordingFile& file) {
  return file.temporaryName.empty() ? ProcPath(file.fd) : file.temporaryName;
}

bool NameRecordingFile(RecordingFile& file, const std::string& path, std::string& takenName) {
  if (file.temporaryName.empty()) {
    if (linkat(AT_FDCWD, ProcPath(file.fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) ==
        0) {
      takenName = path;
      return true;
    }
    // A file already there is replaced by a rename, which needs a name to
    // start from: one of ours for the moment in between.
    if (errno != EEXIST || !LinkUnderTemporaryName(file, path)) {
      return false;
    }
  }
  if (rename(file.temporaryName.c_str(), path.c_str()) == 0) {
    file.temporaryName.clear();
    takenName = path;
    return true;
  }
  KeepAside(file, path, errno, takenName);
  return true;
}

void DiscardRecordingFile(RecordingFile& file) {
  if (file.fd >= 0) {
    close(file.fd);
  }
  if (!file.temporaryName.empty()) {
    unlink(file.temporaryName.c_str());
  }
  file = RecordingFile{};
}

void RemoveStaleRecordingFiles(const std::string& path) {
  DIR* folder = opendir(FolderOf(path).c_str());
  if (folder == nullptr) {
    return;
  }
  const std::string prefix = BaseOf(path) + std::string(kTemporaryTag);
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name(entry->d_name);
    pid_t pid = 0;
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix ||
        !ParseTemporarySuffix(name.substr(prefix.size()), pid) || pid == getpid() ||
        !ProcessEnded(pid)) {
      continue;
    }
    struct stat status;
    if (fstatat(dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == geteuid()) {
      unlinkat(dirfd(folder), entry->d_name, 0);
    }
  }
  closedir(folder);
}

}  // namespace grindo
