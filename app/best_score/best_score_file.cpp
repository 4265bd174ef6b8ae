/*
 * Keeps the best score as a small text file, read once at start-up and rewritten when a higher
 * score comes. Load and KeepHigher both open the folder first and then read through the same
 * helper, so a file is judged by the same rules before it is used and before it is replaced.
 * KeepHigher reads again under a lock, because the score seen at start-up may be out of date by
 * then. Failures come back as a status with a text that names the path or the reason, and nothing
 * is printed here.
 */
#include "app/best_score/best_score_file.h"

#include <cerrno>
#include <cstring>

#include "app/best_score/best_score_format.h"
#include "platform/file/own_folder.h"
#include "platform/file/regular_file.h"
#include "platform/file/replace_file.h"

namespace grindo {

namespace {

namespace file = platform::file;

constexpr const char* kNoPlace = "neither XDG_STATE_HOME nor HOME is an absolute path";
constexpr const char* kAfresh =
    "; it stays as it is and no new best is kept (remove the file to start afresh)";

BestScoreReading Ignored(const std::string& path, const std::string& what) {
  return {BestScoreStatus::kIgnored, 0, path + ": " + what + kAfresh};
}

BestScoreReading Unavailable(const std::string& what) {
  return {BestScoreStatus::kUnavailable, 0, what};
}

// The record's own files in its open folder: a link or anything but a
// regular file in the place of any is refused.
BestScoreReading ReadIn(const file::OwnFolder& folder, const std::string& name) {
  const std::string path = folder.Path() + "/" + name;
  // A name with no entry passes this check; a missing record is then found by the open below.
  for (const std::string& own : {name + ".lock", name + ".new", name}) {
    const file::EntryKind kind = file::KindOf(folder, own.c_str());
    if (kind == file::EntryKind::kSymbolicLink || kind == file::EntryKind::kOther) {
      return Unavailable(folder.Path() + "/" + own + ": " + file::RefusedKindText(kind));
    }
  }
  file::RegularFile record;
  switch (record.OpenIn(folder.Descriptor(), name.c_str())) {
    case file::OpenResult::kOpened:
      break;
    case file::OpenResult::kNotRegular:
      return Unavailable(path + ": not a regular file");
    case file::OpenResult::kCannotOpen:
      // A record that is not there is no fault: the default reading means kMissing with score 0,
      // which lets KeepHigher write the first one.
      if (errno == ENOENT) {
        return {};
      }
      return Ignored(path, std::strerror(errno));
  }
  std::string text;
  record.ReadRest(text, kBestScoreMaxBytes);
  if (record.Failed()) {
    return Ignored(path, std::strerror(errno));
  }
  BestScoreReading reading{BestScoreStatus::kKept, 0, {}};
  std::string what;
  if (!ParseBestScoreText(text, reading.score, what)) {
    return Ignored(path, what);
  }
  return reading;
}

}  // namespace

BestScoreFile::BestScoreFile(std::string path) : path_(std::move(path)) {
  // For example, "/home/u/state/record" splits into "/home/u/state" and "record", while a bare
  // "record" lies in ".".
  const size_t slash = path_.find_last_of('/');
  folder_ = slash == std::string::npos ? "." : path_.substr(0, slash);
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

BestScoreReading BestScoreFile::Load() {
  if (path_.empty()) {
    return Unavailable(kNoPlace);
  }
  file::OwnFolder folder;
  std::string problem;
  switch (folder.Open(folder_, problem)) {
    case file::FolderOpen::kMissing:
      return {};
    case file::FolderOpen::kRefused:
      return Unavailable(problem);
    case file::FolderOpen::kOpened:
      break;
  }
  return ReadIn(folder, name_);
}

KeepResult BestScoreFile::KeepHigher(std::uint32_t score, std::string& problem) {
  if (path_.empty()) {
    problem = kNoPlace;
    return KeepResult::kRefused;
  }
  std::string what;
  if (!file::MakeFolders(folder_, what)) {
    problem = path_ + ": " + what;
    return KeepResult::kRefused;
  }
  file::OwnFolder folder;
  if (folder.Open(folder_, problem) != file::FolderOpen::kOpened) {
    // MakeFolders has just succeeded, so a folder missing here vanished in between; a refusal must
    // still carry a reason for the caller to print.
    if (problem.empty()) {
      problem = folder_ + ": the folder went away";
    }
    return KeepResult::kRefused;
  }
  // Declared after folder, so it is destroyed before folder on every return.
  file::FileLock lock;
  switch (lock.TryAcquire(folder, name_ + ".lock", what)) {
    case file::LockResult::kTaken:
      break;
    case file::LockResult::kHeld:
      problem = path_ + ".lock: held by another program";
      return KeepResult::kBusy;
    case file::LockResult::kFailed:
      problem = path_ + ": " + what;
      return KeepResult::kRefused;
  }
  // Under the lock: a better score kept meanwhile by another copy stays, and
  // so does a file that one left and this one cannot read.
  const BestScoreReading now = ReadIn(folder, name_);
  // With 500 in the file and a score of 400, nothing is written and the caller still counts its
  // score as kept.
  if (now.status == BestScoreStatus::kKept && now.score >= score) {
    return KeepResult::kKept;
  }
  if (now.status != BestScoreStatus::kKept && now.status != BestScoreStatus::kMissing) {
    problem = now.problem;
    return KeepResult::kRefused;
  }
  if (!file::ReplaceFile(folder, name_, BestScoreText(score), what)) {
    problem = path_ + ": " + what;
    return KeepResult::kRefused;
  }
  return KeepResult::kKept;
}

}  // namespace grindo
