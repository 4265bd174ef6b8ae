// Every System V shared-memory segment made in this process is for its own
// user only, whichever library makes it. SDL's X11 window surface, used where
// our own shared present is not (a server reached over TCP, a 16-bit
// screen), asks for mode 0777, so that any local user could read the picture
// and write into it. The program's own shmget, found before the C library's
// by every library the program loads, keeps the owner's bits of a new
// segment and drops the rest. A local X server (the same user, or root)
// still attaches such a segment; one reached over TCP refuses it, and SDL
// then sends its picture over the connection instead.

#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>

#include <cerrno>

namespace grindo::platform::sdl {

namespace {

using ShmGet = int (*)(key_t, size_t, int);

ShmGet SystemShmGet() {
  static const auto system = reinterpret_cast<ShmGet>(dlsym(RTLD_NEXT, "shmget"));
  return system;
}

}  // namespace

}  // namespace grindo::platform::sdl

extern "C" int shmget(key_t key, size_t size, int flags) noexcept {
  const auto system = grindo::platform::sdl::SystemShmGet();
  if (system == nullptr) {
    errno = ENOSYS;
    return -1;
  }
  if ((flags & IPC_CREAT) != 0) {
    flags &= ~(S_IRWXG | S_IRWXO);
  }
  return system(key, size, flags);
}
