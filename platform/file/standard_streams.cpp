#include "platform/file/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace grindo {

namespace platform::file {

void OpenClosedStandardStreams() {
  for (int stream = 0; stream <= 2; ++stream) {
    if (::fcntl(stream, F_GETFD) >= 0 || errno != EBADF) {
      continue;
    }
    // The lowest free number is the closed stream's: 0 to 2 are filled in
    // order, so open gives exactly this one.
    const int fd = ::open("/dev/null", O_RDWR | O_NOCTTY);
    if (fd < 0) {
      return;
    }
    if (fd != stream) {
      ::dup2(fd, stream);
      ::close(fd);
    }
  }
}

}  // namespace platform::file

}  // namespace grindo
