#pragma once

#include <deque>

#include "platform/window.h"

namespace grindo {

// The window's message queue as every backend keeps it (sdl, web, headless): messages in posting
// order, and a quit request that is delivered once everything queued is.
namespace platform::common {

struct MessageQueue {
  std::deque<Message> messages;
  bool quitRequested = false;
  int quitCode = 0;

  // The next message into message: the front of the queue, or the quit
  // message once the queue is empty after a quit request. False when neither.
  bool Take(Message& message);

  // A key-down of a key with a character puts that character's message (a
  // system character for a system key-down) at the front of the queue, to be
  // taken next; false for any other message.
  bool QueueCharacterOf(const Message& message);

  void RequestQuit(int exitCode);
};

}  // namespace platform::common

}  // namespace grindo
