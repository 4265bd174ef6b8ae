#pragma once

#include <string>

namespace grindo {

// The folder in which the program keeps its own few files between runs, held
// open by a descriptor: the files in it are reached by name through that
// descriptor, never through a path again, so nothing put in the folder's
// place later changes where they go.
namespace platform::file {

enum class FolderOpen {
  kOpened,
  kMissing,  // nothing there yet (or a folder above it is missing)
  kRefused,  // not the user's own folder; `problem` says why
};

// A folder is the user's own when it is a folder itself (never a symbolic
// link in its place), belongs to the effective user and no one else may write
// in it, as OpenSSH asks of ~/.ssh. The folders above it may be links (a
// home moved to another disk): whatever they say, only the files of this
// folder are ever touched, and others cannot plant a link or a file there.
class OwnFolder {
 public:
  OwnFolder() = default;
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;
  ~OwnFolder();

  FolderOpen Open(const std::string& path, std::string& problem);
  int Descriptor() const { return fd_; }
  // The path it was opened at, for messages.
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

enum class EntryKind {
  kMissing,
  kRegular,
  kSymbolicLink,
  kOther,  // a folder, a FIFO, a device or a socket
};

// What stands at `name` in the folder, without following a link there.
// kMissing on any failure to look (errno says why when it is not ENOENT).
EntryKind KindOf(const OwnFolder& folder, const char* name);

// The words a message says of an entry that is not a regular file.
const char* RefusedKindText(EntryKind kind);

}  // namespace platform::file

}  // namespace grindo
