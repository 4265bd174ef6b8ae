#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/message_box.h"
#include "platform/synth/synthesizer.h"

namespace grindo {

namespace platform {
namespace {

// The box is the program's last step: every service is closed by the time it
// opens. Ctrl-C or a termination request while it waits for OK then ends the
// program as OK would, at once and with exit code 0. SDL shows the box from a
// child process of its own, which must not outlive the program.
volatile sig_atomic_t boxShowing = 0;
pid_t boxOwner = 0;

extern "C" void EndWhileTheBoxWaits(int /*signal*/) {
  _exit(0);
}

// A process forked while the box is shown is the box's: it dies with the
// program, and at once should the program be gone already.
extern "C" void BoxProcessStarts() {
  if (boxShowing != 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != boxOwner) {
      _exit(0);
    }
  }
}

class SignalsEndTheProgram {
 public:
  SignalsEndTheProgram() {
    static const bool registered = pthread_atfork(nullptr, nullptr, BoxProcessStarts) == 0;
    static_cast<void>(registered);
    boxOwner = getpid();
    struct sigaction action {};
    action.sa_handler = EndWhileTheBoxWaits;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInterrupt_);
    sigaction(SIGTERM, &action, &previousTerminate_);
    boxShowing = 1;
  }
  ~SignalsEndTheProgram() {
    boxShowing = 0;
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
  }
  SignalsEndTheProgram(const SignalsEndTheProgram&) = delete;
  SignalsEndTheProgram& operator=(const SignalsEndTheProgram&) = delete;

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

}  // namespace

bool ShowMessageBox(const char* text, const char* title) {
  if (text == nullptr) {
    text = "";
  }
  if (title == nullptr) {
    title = "";
  }
  // Always on standard error too: without a display the box cannot be shown.
  std::fprintf(stderr, "%s: %s\n", title, text);
  // Every service is closed: a synthesizer still being made ahead for a music
  // step the start-up never reached is given up, unseen.
  synth::AbandonPreparedSynth();
  std::fflush(stderr);
  std::fflush(stdout);
  // The box belongs to no window: a window still on screen after a failed
  // start is not its owner.
  int shown = 0;
  {
    const SignalsEndTheProgram signalsEndTheProgram;
    shown = SDL_ShowSimpleMessageBox(0, title, text, nullptr);
  }
  if (shown != 0) {
    std::fprintf(stderr, "%s: the message box could not be shown: %s\n", title, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform

}  // namespace grindo
