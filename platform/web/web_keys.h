#pragma once

#include <cstdint>

#include "platform/common/key_message.h"

namespace grindo::platform::web {

// The virtual key of a browser key event's keyCode: the browsers give the
// desktop's own virtual-key codes there (letters as capitals, digits, the
// arrows 37..40, F1.. from 112), so only the codes outside the virtual-key
// set are refused (0).
std::uintptr_t VirtualKeyOfKeyCode(int keyCode);

// A browser key event as the page hands it over (its keyCode, whether it is
// a key-down, the browser's own repeat flag, Alt and Ctrl held).
struct BrowserKey {
  int keyCode = 0;
  bool down = false;
  bool repeat = false;
  bool alt = false;
  bool ctrl = false;
};

// The window message of a browser key event by the shared key rule, and
// whether it switches the full screen (Alt+Enter pressed, not repeated; F11
// is the browser's own). A refused key code gives virtualKey 0.
struct BrowserKeyMessage {
  std::uintptr_t virtualKey = 0;
  common::KeyMessage message;
  bool switchesFullScreen = false;
};
BrowserKeyMessage MessageOfBrowserKey(const BrowserKey& key);

}  // namespace grindo::platform::web
