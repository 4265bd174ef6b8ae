/*
 * Makes folders, swaps a file's contents in one rename, and keeps writers apart with flock.
 * ReplaceFile writes and flushes a neighbour file through WriteNewFile and WriteAll, renames it
 * over the old one and then has FlushFolder make the rename last. The helpers report a failed step
 * through errno, which is carried past the clean-up calls until Fail turns it into text.
 * ReplaceFile takes no lock itself: every writer of a path uses the same ".new" name, so a
 * FileLock has to be held around the call.
 */
#include "platform/file/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace grindo {

namespace platform::file {

namespace {

constexpr mode_t kNewFolderMode = 0700;
constexpr mode_t kNewFileMode = 0644;

// `step` and the reason errno gives.
bool Fail(std::string& problem, const char* step) {
  // Taken before any string is built, since an allocation may change errno.
  const int reason = errno;
  problem = std::string(step) + ": " + std::strerror(reason);
  return false;
}

// Works on the text alone: "a/b" gives "a", "/x" gives "/", and "x" gives ".". A trailing slash
// counts as a separator, so "a/b/" gives "a/b".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// One write may take only part of the contents, so the view is shortened by what was written until
// nothing is left. Empty contents succeed without a write.
bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      // A write of 0 bytes sets no errno, so one is supplied for the message.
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
bool WriteNewFile(const std::string& path, std::string_view contents, const char*& step) {
  step = "cannot create the new file";
  // O_EXCL refuses a name that already exists, which is why ReplaceFile unlinks a leftover first.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
  if (fd < 0) {
    return false;
  }
  bool done = true;
  if (!WriteAll(fd, contents)) {
    step = "cannot write the new file";
    done = false;
  } else if (::fsync(fd) != 0) {
    step = "cannot flush the new file";
    done = false;
  }
  // The close may overwrite errno. The first failure is the one reported; a close error counts
  // only when writing and flushing went well.
  const int savedErrno = errno;
  if (::close(fd) != 0 && done) {
    step = "cannot close the new file";
    return false;
  }
  errno = savedErrno;
  return done;
}

// The rename is an entry in the folder, not in the file, so the folder needs an fsync of its own
// to survive a power cut.
bool FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  // Some file systems cannot flush a folder at all; the rename stands.
  const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
  const int savedErrno = errno;
  ::close(fd);
  errno = savedErrno;
  return flushed;
}

bool FailToMake(const std::string& folder, std::string& problem) {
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
    errno = ENOTDIR;
    return FailToMake(path, problem);
  }
  // The recursion makes the topmost missing folder first. It ends at an existing folder or at "/"
  // or ".", which FolderOf gives back unchanged.
  const std::string parent = FolderOf(path);
  if (parent != path && !MakeFolders(parent, problem)) {
    return false;
  }
  // EEXIST is accepted because another process may make the folder after the stat above. It also
  // covers "a/b/", where the parent "a/b" has just been made.
  if (::mkdir(path.c_str(), kNewFolderMode) != 0 && errno != EEXIST) {
    return FailToMake(path, problem);
  }
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view contents, std::string& problem,
                 void (*beforeRename)()) {
  const std::string newPath = path + ".new";
  if (::unlink(newPath.c_str()) != 0 && errno != ENOENT) {
    return Fail(problem, "cannot remove the new file left over");
  }
  const char* step = nullptr;
  if (!WriteNewFile(newPath, contents, step)) {
    const int savedErrno = errno;
    ::unlink(newPath.c_str());
    errno = savedErrno;
    return Fail(problem, step);
  }
  if (beforeRename != nullptr) {
    beforeRename();
  }
  // Both names lie in one folder and so on one file system, where rename swaps the entry in a
  // single step; a reader opening path finds the old file or the new one.
  if (::rename(newPath.c_str(), path.c_str()) != 0) {
    const int savedErrno = errno;
    ::unlink(newPath.c_str());
    errno = savedErrno;
    return Fail(problem, "cannot put the new file in place");
  }
  // A failure here still returns false, though path already holds the new contents.
  if (!FlushFolder(FolderOf(path))) {
    return Fail(problem, "cannot flush the folder");
  }
  return true;
}

FileLock::~FileLock() {
  Release();
}

bool FileLock::Acquire(const std::string& lockPath, std::string& problem) {
  // An object holds one lock at most: acquiring again lets the earlier one go before waiting for
  // the next.
  Release();
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
  if (fd_ < 0) {
    return Fail(problem, "cannot open the lock file");
  }
  // flock blocks until the lock is free; a signal can interrupt the wait, which then starts again.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const int savedErrno = errno;
      Release();
      errno = savedErrno;
      return Fail(problem, "cannot lock the lock file");
    }
  }
  return true;
}

void FileLock::Release() {
  if (fd_ >= 0) {
    ::close(fd_);  // closing the only descriptor lets the lock go
  }
  fd_ = -1;
}

}  // namespace platform::file

}  // namespace grindo
