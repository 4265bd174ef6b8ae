#pragma once

#include <cstdint>

#include "platform/window.h"

namespace grindo {

// How a key event becomes a window message, the same for every backend that
// reads a keyboard (sdl, web): F10, and a key pressed or let go while Alt is
// held without Ctrl (Alt itself included), is a system key; a system key
// with Alt carries kKeyAltFlag, a repeat kKeyRepeatFlag, and the repeat
// count is 1.
namespace platform::common {

struct KeyEvent {
  std::uintptr_t virtualKey = 0;
  bool down = false;
  bool repeat = false;
  bool alt = false;  // held, or the key is Alt itself
  bool ctrl = false;
};

struct KeyMessage {
  MessageId id = MessageId::KeyDown;
  std::intptr_t lParam = 1;
};

constexpr KeyMessage KeyMessageOf(const KeyEvent& key) {
  const bool system = key.virtualKey == kKeyF10 || (key.alt && !key.ctrl);
  KeyMessage message;
  message.lParam = 1;  // repeat count
  if (key.repeat) {
    message.lParam |= kKeyRepeatFlag;
  }
  if (system && key.alt) {
    message.lParam |= kKeyAltFlag;
  }
  if (system) {
    message.id = key.down ? MessageId::SystemKeyDown : MessageId::SystemKeyUp;
  } else {
    message.id = key.down ? MessageId::KeyDown : MessageId::KeyUp;
  }
  return message;
}

}  // namespace platform::common

}  // namespace grindo
