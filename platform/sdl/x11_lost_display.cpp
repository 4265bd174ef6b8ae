#include "platform/sdl/x11_lost_display.h"

#if defined(GRINDO_HAVE_XSHM)
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <csignal>
#endif

#include "platform/common/display_lost.h"

namespace grindo {

namespace platform::sdl {

#if defined(GRINDO_HAVE_XSHM)

namespace {

// Xlib calls these from within the call that found the connection broken,
// on the thread that made it (the main thread: no other talks to X).
int EndOnIoError(Display* /*display*/) {
  common::EndOnLostDisplay();
}

#if defined(GRINDO_HAVE_XIO_EXIT_HANDLER)
void EndOnIoExit(Display* /*display*/, void* /*user*/) {
  common::EndOnLostDisplay();
}
#endif

}  // namespace

void WatchForLostDisplay() {
  // Xlib writes to its socket without MSG_NOSIGNAL: a write to a server that
  // has just gone would end the program by SIGPIPE before the I/O handler
  // hears of it. Ignored, the write fails and the handler ends it in order.
  std::signal(SIGPIPE, SIG_IGN);
  XSetIOErrorHandler(&EndOnIoError);
}

void WatchConnection(_XDisplay* display) {
#if defined(GRINDO_HAVE_XIO_EXIT_HANDLER)
  if (display != nullptr) {
    XSetIOErrorExitHandler(display, &EndOnIoExit, nullptr);
  }
#else
  static_cast<void>(display);
#endif
}

void WatchWindowConnection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
      info.subsystem == SDL_SYSWM_X11) {
    WatchConnection(info.info.x11.display);
  }
}

#else  // no Xlib in this build

void WatchForLostDisplay() {}

void WatchConnection(_XDisplay* /*display*/) {}

void WatchWindowConnection(SDL_Window* /*window*/) {}

#endif

}  // namespace platform::sdl

}  // namespace grindo
