#include "platform/file/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace grindo {

namespace platform::file {
namespace {

std::atomic<StatCall>& StatBeforeOpen() {
  static std::atomic<StatCall> call{&::stat};
  return call;
}

}  // namespace

void SetStatBeforeOpen(StatCall call) {
  StatBeforeOpen() = call != nullptr ? call : &::stat;
}

RegularFile::~RegularFile() {
  Close();
}

void RegularFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = -1;
  size_ = 0;
  failed_ = false;
}

OpenResult RegularFile::Open(const char* path) {
  return OpenChecked(AT_FDCWD, path, 0);
}

OpenResult RegularFile::OpenIn(int folderFd, const char* name) {
  return OpenChecked(folderFd, name, O_NOFOLLOW);
}

OpenResult RegularFile::OpenChecked(int folderFd, const char* path, int noFollow) {
  Close();
  if (path == nullptr) {
    errno = EINVAL;
    return OpenResult::kCannotOpen;
  }
  // The kind first, so that a device is never even opened (opening some has
  // effects of its own); then the open descriptor's kind, in case the name
  // was changed in between. O_NONBLOCK keeps a FIFO that takes the name's
  // place at that moment from waiting for a writer.
  struct stat status;
  const int looked = noFollow != 0 ? ::fstatat(folderFd, path, &status, AT_SYMLINK_NOFOLLOW)
                                   : StatBeforeOpen().load()(path, &status);
  if (looked != 0) {
    return OpenResult::kCannotOpen;
  }
  if (!S_ISREG(status.st_mode)) {
    return OpenResult::kNotRegular;
  }
  const int fd = ::openat(folderFd, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow);
  if (fd < 0) {
    return errno == ELOOP && noFollow != 0 ? OpenResult::kNotRegular : OpenResult::kCannotOpen;
  }
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return OpenResult::kCannotOpen;
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    return OpenResult::kNotRegular;
  }
  // Reads of a regular file never wait anyway; the flag goes for tidiness.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) {
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(status.st_size);
  return OpenResult::kOpened;
}

std::size_t RegularFile::Read(void* buffer, std::size_t count) {
  if (fd_ < 0) {
    failed_ = true;
    return 0;
  }
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd_, bytes + done, count - done);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      failed_ = true;
      break;
    }
  }
  return done;
}

void RegularFile::ReadRest(std::string& text, std::size_t limit) {
  char buffer[4096];
  while (text.size() <= limit) {
    const std::size_t got = Read(buffer, sizeof buffer);
    text.append(buffer, got);
    if (got < sizeof buffer) {
      return;  // the end of the file, or a read error
    }
  }
}

bool IsReadableRegularFile(const char* path) {
  RegularFile file;
  return file.Open(path) == OpenResult::kOpened;
}

}  // namespace platform::file

}  // namespace grindo
