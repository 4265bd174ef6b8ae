#pragma once

#include <string>
#include <string_view>

namespace grindo {

// Writing the few small files the program keeps between runs so that a
// crash, a kill or a power cut at any moment leaves either the old file or
// the new one, whole.
namespace platform::file {

// Makes the folder at path and every missing folder above it; the new ones
// are readable by their owner only (mode 0700). True when the folder is
// there afterwards; otherwise false with the reason in `problem`.
bool MakeFolders(const std::string& path, std::string& problem);

// Replaces the file at path by one holding contents, as one step: the
// contents go to path + ".new" in the same folder (any such file left over
// is removed first), are flushed to the disk, renamed over path, and the
// folder is flushed. A failure before the rename removes the new file and
// leaves path as it was; `problem` says which step failed and why.
// `beforeRename`, when given, runs between the flush and the rename (a test
// ends the process there). The caller holds a lock (FileLock) that keeps
// every other writer of path out meanwhile.
bool ReplaceFile(const std::string& path, std::string_view contents, std::string& problem,
                 void (*beforeRename)() = nullptr);

// An exclusive lock (flock) on a lock file of its own, which is created when
// missing and never replaced; let go when this goes, or when the process
// ends however it ends.
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Waits until the lock is this process's. False, with the reason in
  // `problem`, when the lock file cannot be opened or locked.
  bool Acquire(const std::string& lockPath, std::string& problem);
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace platform::file

}  // namespace grindo
