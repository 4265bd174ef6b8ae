/*
 * Hands out queued messages in order and keeps a quit request as a flag, so that it waits behind
 * them. QueueCharacterOf is meant for a key-down already taken, before the next Take.
 */
#include "platform/common/message_queue.h"

namespace grindo {

namespace platform::common {

bool MessageQueue::Take(Message& message) {
  if (!messages.empty()) {
    message = messages.front();
    messages.pop_front();
    return true;
  }
  if (quitRequested) {
    // Cleared so that one request gives one quit message.
    quitRequested = false;
    message = Message{nullptr, MessageId::Quit, static_cast<std::uintptr_t>(quitCode), 0};
    return true;
  }
  return false;
}

bool MessageQueue::QueueCharacterOf(const Message& message) {
  if (message.id != MessageId::KeyDown && message.id != MessageId::SystemKeyDown) {
    return false;
  }
  const std::uintptr_t character = CharacterOfKey(message.wParam);
  if (character == 0) {
    return false;
  }
  const MessageId id = message.id == MessageId::KeyDown ? MessageId::Char : MessageId::SystemChar;
  // At the front, so the character precedes whatever was queued behind its key-down.
  messages.push_front(Message{message.window, id, character, message.lParam});
  return true;
}

void MessageQueue::RequestQuit(int exitCode) {
  quitRequested = true;
  // A second request before delivery replaces the code.
  quitCode = exitCode;
}

}  // namespace platform::common

}  // namespace grindo
