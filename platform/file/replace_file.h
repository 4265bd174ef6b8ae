#pragma once

#include <string>
#include <string_view>

#include "platform/file/own_folder.h"

namespace grindo {

// Writing the few small files the program keeps between runs so that a
// crash, a kill or a power cut at any moment leaves either the old file or
// the new one, whole.
namespace platform::file {

// Makes the folder at path and every missing folder above it; the new ones
// are readable by their owner only (mode 0700). True when the folder is
// there afterwards; otherwise false with the reason in `problem`.
bool MakeFolders(const std::string& path, std::string& problem);

// Replaces the file `name` of the folder by one holding contents, as one
// step: the contents go to name + ".new" in the same folder (any such entry
// left over is removed first, never followed), are flushed to the disk,
// renamed over name (a link in its place is replaced, never followed), and
// the folder is flushed. A failure before the rename removes the new file
// and leaves name as it was; `problem` says which step failed and why. The
// caller holds a lock (FileLock) that keeps every other writer out
// meanwhile.
bool ReplaceFile(const OwnFolder& folder, const std::string& name, std::string_view contents,
                 std::string& problem);

// The calls that make a replacement last, in their order: the new file's
// flush, the rename, the folder's flush. A test takes them over to see that
// order, or to stop a replacement in between; null gives the system's back.
struct ReplaceCalls {
  int (*flush)(int fd);
  int (*rename)(int folderFd, const char* from, const char* to);
};
void SetReplaceCalls(const ReplaceCalls* calls);

enum class LockResult {
  kTaken,
  kHeld,    // another holds it: tried without waiting
  kFailed,  // `problem` says why
};

// An exclusive lock (flock) on a lock file of its own, which is created when
// missing and never replaced; let go when this goes, or when the process
// ends however it ends.
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Takes the lock on `name` in the folder unless another holds it, never
  // waiting. A symbolic link or anything but a regular file there fails.
  LockResult TryAcquire(const OwnFolder& folder, const std::string& name, std::string& problem);
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace platform::file

}  // namespace grindo
