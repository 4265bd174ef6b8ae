/*
 * Opens a folder once, judges it through the descriptor and then looks up entries relative to that
 * descriptor. Open must have answered kOpened before KindOf is asked about a name. The descriptor
 * belongs to the OwnFolder, which closes it on reopening or destruction.
 */
#include "platform/file/own_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace grindo {

namespace platform::file {

namespace {

FolderOpen Refuse(std::string& problem, const std::string& path, const char* why) {
  problem = path + ": " + why;
  return FolderOpen::kRefused;
}

}  // namespace

OwnFolder::~OwnFolder() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

FolderOpen OwnFolder::Open(const std::string& path, std::string& problem) {
  if (fd_ >= 0) {
    ::close(fd_);
  }
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) {
    // Saved at once because lstat may overwrite errno, and the last message below must tell why
    // open failed.
    const int reason = errno;
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0) {
      return FolderOpen::kMissing;  // a folder above may be a file: said when it is made
    }
    // open fails for a link and for a plain file alike, so the kind found by lstat picks the
    // message.
    if (S_ISLNK(status.st_mode)) {
      return Refuse(problem, path, "the folder is a symbolic link");
    }
    if (!S_ISDIR(status.st_mode)) {
      return Refuse(problem, path, "not a folder");
    }
    problem = path + ": " + std::strerror(reason);
    return FolderOpen::kRefused;
  }
  // The folder reached, not the name: it cannot change between the check
  // and the files' use.
  struct stat status;
  if (::fstat(fd_, &status) != 0) {
    problem = path + ": " + std::strerror(errno);
    return FolderOpen::kRefused;
  }
  if (status.st_uid != ::geteuid()) {
    return Refuse(problem, path, "the folder belongs to another user");
  }
  // Either write bit is enough to refuse: 0755 passes, 0775 fails on the group's bit.
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return Refuse(problem, path, "others may write in the folder (chmod go-w it)");
  }
  return FolderOpen::kOpened;
}

EntryKind KindOf(const OwnFolder& folder, const char* name) {
  struct stat status;
  // Without AT_SYMLINK_NOFOLLOW the link's target would be described and the link test below could
  // never hold.
  if (::fstatat(folder.Descriptor(), name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return EntryKind::kMissing;
  }
  if (S_ISLNK(status.st_mode)) {
    return EntryKind::kSymbolicLink;
  }
  return S_ISREG(status.st_mode) ? EntryKind::kRegular : EntryKind::kOther;
}

// Meant for kSymbolicLink and kOther only; any other kind also gets the second text.
const char* RefusedKindText(EntryKind kind) {
  return kind == EntryKind::kSymbolicLink ? "a symbolic link, not the game's own file"
                                          : "not a regular file";
}

}  // namespace platform::file

}  // namespace grindo
