/*
 * Replaces small files so that their contents last, makes missing folders and takes lock files.
 * ReplaceFile works through one folder descriptor: WriteNewFile fills and flushes a sibling file,
 * a rename puts it over the old name, and FlushFolder makes that rename last. Flushes and the
 * rename go through a process-wide table that SetReplaceCalls can swap. Failures travel in errno
 * until a helper turns them into text, so cleanup in between saves and restores errno.
 */
#include "platform/file/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace grindo {

namespace platform::file {

namespace {

int RenameInFolder(int folderFd, const char* from, const char* to) {
  return ::renameat(folderFd, from, folderFd, to);
}

constexpr ReplaceCalls kSystemCalls = {&::fsync, &RenameInFolder};

std::atomic<const ReplaceCalls*>& Calls() {
  // Built at the first call, so it is ready however early another file's start-up code asks for
  // it.
  static std::atomic<const ReplaceCalls*> calls{&kSystemCalls};
  return calls;
}

constexpr mode_t kNewFolderMode = 0700;
constexpr mode_t kNewFileMode = 0644;

// `step` and the reason errno gives.
bool Fail(std::string& problem, const char* step) {
  // errno is read first, because building the string may change it.
  const int reason = errno;
  problem = std::string(step) + ": " + std::strerror(reason);
  return false;
}

// "a/b" gives "a", "/a" gives "/", and "a" gives ".". Both "/" and "." give themselves, which is
// where the recursion in MakeFolders ends.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A write may take only part of the contents: if 4 of 10 bytes go out, the loop carries on with
// the other 6. Empty contents succeed without a write.
bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      // A write of 0 bytes sets no errno, so one is supplied for the caller's message.
      if (written == 0) {
        errno = EIO;
      }
      return false;
    }
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Writes and flushes the new file; false with errno set, the file closed.
bool WriteNewFile(int folderFd, const std::string& name, std::string_view contents,
                  const char*& step) {
  step = "cannot create the new file";
  const int fd = ::openat(folderFd, name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
  if (fd < 0) {
    return false;
  }
  bool done = true;
  if (!WriteAll(fd, contents)) {
    step = "cannot write the new file";
    done = false;
  } else if (Calls().load()->flush(fd) != 0) {
    step = "cannot flush the new file";
    done = false;
  }
  const int savedErrno = errno;
  // A close error counts only when all before it went well; otherwise the earlier step and its
  // errno are the ones reported.
  if (::close(fd) != 0 && done) {
    step = "cannot close the new file";
    return false;
  }
  errno = savedErrno;
  return done;
}

bool FlushFolder(int folderFd) {
  // Some file systems cannot flush a folder at all; the rename stands.
  return Calls().load()->flush(folderFd) == 0 || errno == EINVAL;
}

bool FailToMake(const std::string& folder, std::string& problem) {
  // In a recursive call the folder named is the ancestor that failed, not the path first asked
  // for.
  const int reason = errno;
  problem = "cannot make the folder " + folder + ": " + std::strerror(reason);
  return false;
}

}  // namespace

bool MakeFolders(const std::string& path, std::string& problem) {
  struct stat status;
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      return true;
    }
    // stat succeeded here, so errno holds no reason of its own.
    errno = ENOTDIR;
    return FailToMake(path, problem);
  }
  const std::string parent = FolderOf(path);
  // Parents come first: for "a/b/c" the calls go down to ".", then "a", "a/b" and "a/b/c" are made
  // in turn.
  if (parent != path && !MakeFolders(parent, problem)) {
    return false;
  }
  // Another process may make the folder between the stat and this call, so EEXIST is no failure.
  if (::mkdir(path.c_str(), kNewFolderMode) != 0 && errno != EEXIST) {
    return FailToMake(path, problem);
  }
  return true;
}

void SetReplaceCalls(const ReplaceCalls* calls) {
  // Only the pointer is kept, so the table must outlive its use here.
  Calls() = calls != nullptr ? calls : &kSystemCalls;
}

bool ReplaceFile(const OwnFolder& folder, const std::string& name, std::string_view contents,
                 std::string& problem) {
  const int folderFd = folder.Descriptor();
  const std::string newName = name + ".new";
  // WriteNewFile creates with O_EXCL and would fail on a leftover. Finding none is the usual case.
  if (::unlinkat(folderFd, newName.c_str(), 0) != 0 && errno != ENOENT) {
    return Fail(problem, "cannot remove the new file left over");
  }
  const char* step = nullptr;
  if (!WriteNewFile(folderFd, newName, contents, step)) {
    const int savedErrno = errno;
    ::unlinkat(folderFd, newName.c_str(), 0);
    errno = savedErrno;
    return Fail(problem, step);
  }
  // Only a new file flushed whole is put in place, and the rename itself
  // lasts once the folder is flushed.
  if (Calls().load()->rename(folderFd, newName.c_str(), name.c_str()) != 0) {
    const int savedErrno = errno;
    ::unlinkat(folderFd, newName.c_str(), 0);
    errno = savedErrno;
    return Fail(problem, "cannot put the new file in place");
  }
  if (!FlushFolder(folderFd)) {
    // The rename is already done at this point, so the name holds the new contents even though
    // false is returned.
    return Fail(problem, "cannot flush the folder");
  }
  return true;
}

FileLock::~FileLock() {
  Release();
}

LockResult FileLock::TryAcquire(const OwnFolder& folder, const std::string& name,
                                std::string& problem) {
  // One object holds at most one lock: a lock it already has is let go even if the new attempt
  // then fails.
  Release();
  // The kind first, so that a device in its place is never even opened.
  const EntryKind kind = KindOf(folder, name.c_str());
  if (kind == EntryKind::kSymbolicLink || kind == EntryKind::kOther) {
    problem = std::string("the lock file is ") + RefusedKindText(kind);
    return LockResult::kFailed;
  }
  // The entry may change after the check above, so the open itself refuses a link and does not
  // wait on a FIFO.
  fd_ = ::openat(folder.Descriptor(), name.c_str(),
                 O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kNewFileMode);
  if (fd_ < 0) {
    Fail(problem, "cannot open the lock file");
    return LockResult::kFailed;
  }
  struct stat status;
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
    Release();
    problem = "the lock file is not a regular file";
    return LockResult::kFailed;
  }
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // Kept because the close in Release may overwrite errno.
    const int reason = errno;
    if (reason == EINTR) {
      continue;
    }
    Release();
    if (reason == EWOULDBLOCK) {
      // Held by another is an ordinary answer, so `problem` is left untouched.
      return LockResult::kHeld;
    }
    errno = reason;
    Fail(problem, "cannot lock the lock file");
    return LockResult::kFailed;
  }
  return LockResult::kTaken;
}

void FileLock::Release() {
  if (fd_ >= 0) {
    ::close(fd_);  // closing the only descriptor lets the lock go
  }
  // Marks the lock as gone, so a second Release, or the destructor after one, closes nothing.
  fd_ = -1;
}

}  // namespace platform::file

}  // namespace grindo
