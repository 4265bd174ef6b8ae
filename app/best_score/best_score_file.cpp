#include "app/best_score/best_score_file.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "app/best_score/best_score_format.h"
#include "platform/file/regular_file.h"
#include "platform/file/replace_file.h"

namespace grindo {

namespace {

constexpr const char* kNoPlace = "neither XDG_STATE_HOME nor HOME is an absolute path";

std::string FolderOf(const std::string& path) {
  return path.substr(0, path.find_last_of('/'));
}

BestScoreReading Ignored(const std::string& path, const std::string& what) {
  return {BestScoreStatus::kIgnored, 0, path + ": " + what};
}

// The path to write: a symbolic link's target, else path itself.
bool WrittenPath(const std::string& path, std::string& written, std::string& problem) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
    written = path;
    return true;
  }
  char* target = ::realpath(path.c_str(), nullptr);
  if (target == nullptr) {
    const int reason = errno;
    problem = path + ": cannot follow the symbolic link: " + std::strerror(reason);
    return false;
  }
  written = target;
  ::free(target);
  return true;
}

}  // namespace

BestScoreFile::BestScoreFile(std::string path, void (*beforeRename)())
    : path_(std::move(path)), beforeRename_(beforeRename) {}

BestScoreReading BestScoreFile::Load() {
  if (path_.empty()) {
    return {BestScoreStatus::kUnavailable, 0, kNoPlace};
  }
  platform::file::RegularFile file;
  switch (file.Open(path_.c_str())) {
    case platform::file::OpenResult::kOpened:
      break;
    case platform::file::OpenResult::kNotRegular:
      return Ignored(path_, "not a regular file");
    case platform::file::OpenResult::kCannotOpen:
      if (errno == ENOENT || errno == ENOTDIR) {
        return {};
      }
      return Ignored(path_, std::strerror(errno));
  }
  std::string text;
  file.ReadRest(text, kBestScoreMaxBytes);
  if (file.Failed()) {
    return Ignored(path_, std::strerror(errno));
  }
  BestScoreReading reading{BestScoreStatus::kKept, 0, {}};
  std::string what;
  if (!ParseBestScoreText(text, reading.score, what)) {
    return Ignored(path_, what);
  }
  return reading;
}

bool BestScoreFile::KeepHigher(std::uint32_t score, std::string& problem) {
  if (path_.empty()) {
    problem = kNoPlace;
    return false;
  }
  std::string what;
  if (!platform::file::MakeFolders(FolderOf(path_), what)) {
    problem = path_ + ": " + what;
    return false;
  }
  platform::file::FileLock lock;
  if (!lock.Acquire(path_ + ".lock", what)) {
    problem = path_ + ": " + what;
    return false;
  }
  // Under the lock: a better score kept meanwhile by another copy stays.
  const BestScoreReading now = Load();
  if (now.status == BestScoreStatus::kKept && now.score >= score) {
    return true;
  }
  std::string written;
  if (!WrittenPath(path_, written, problem)) {
    return false;
  }
  if (!platform::file::ReplaceFile(written, BestScoreText(score), what, beforeRename_)) {
    problem = written + ": " + what;
    return false;
  }
  return true;
}

}  // namespace grindo
