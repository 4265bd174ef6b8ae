#include "platform/common/display_lost.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/audio_output.h"
#include "platform/window.h"

namespace grindo {

namespace platform {

namespace {

// The exit code of a lost display when the program set no handler.
constexpr int kLostWithoutHandler = 1;

std::atomic<DisplayLostHandler> lostHandler{nullptr};

}  // namespace

void SetDisplayLostHandler(DisplayLostHandler handler) {
  lostHandler = handler;
}

namespace common {

void EndOnLostDisplay() {
  // The handler's own steps may find the loss again (a second connection).
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    _exit(kLostWithoutHandler);
  }
  // Kept locked until the process is gone: the mixing context cannot read
  // the effects or the music again.
  LockOutput();
  const DisplayLostHandler handler = lostHandler.exchange(nullptr);
  const int code = handler != nullptr ? handler() : kLostWithoutHandler;
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(code);
}

}  // namespace common

}  // namespace platform

}  // namespace grindo
