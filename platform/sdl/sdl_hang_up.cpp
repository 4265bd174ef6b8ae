#include "platform/sdl/sdl_hang_up.h"

#include <signal.h>

namespace grindo {

namespace platform::sdl {

namespace {

bool IsDefault(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

bool IsIgnored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

// Whatever a termination request does at this moment (SDL's quit request
// while its events run, the message box's own end, ...), a hang-up does.
// Where nothing catches the request, the hang-up ends the program as its
// own default would. Only async-signal-safe calls.
extern "C" void HangUpAsTermination(int /*signal*/) {
  struct sigaction terminate {};
  sigaction(SIGTERM, nullptr, &terminate);
  if (IsDefault(terminate) || IsIgnored(terminate)) {
    signal(SIGHUP, SIG_DFL);
    raise(SIGHUP);
    return;
  }
  raise(SIGTERM);
}

}  // namespace

void EndOnHangUpAsOnTermination() {
  struct sigaction hangUp {};
  if (sigaction(SIGHUP, nullptr, &hangUp) != 0 || !IsDefault(hangUp)) {
    return;  // ignored on purpose, or handled already
  }
  hangUp.sa_handler = HangUpAsTermination;
  sigemptyset(&hangUp.sa_mask);
  hangUp.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &hangUp, nullptr);
}

}  // namespace platform::sdl

}  // namespace grindo
