/*
 * Checks a browser key code, then builds its window message by the shared key rule.
 */
#include "platform/web/web_keys.h"

#include "platform/window.h"

namespace grindo::platform::web {

std::uintptr_t VirtualKeyOfKeyCode(int keyCode) {
  // Codes 1 to 254 pass unchanged; 0, 255 and negative ones give 0.
  if (keyCode <= 0 || keyCode > 254) {
    return 0;
  }
  return static_cast<std::uintptr_t>(keyCode);
}

BrowserKeyMessage MessageOfBrowserKey(const BrowserKey& key) {
  BrowserKeyMessage result;
  result.virtualKey = VirtualKeyOfKeyCode(key.keyCode);
  if (result.virtualKey == 0) {
    return result;
  }
  result.message =
      common::KeyMessageOf({result.virtualKey, key.down, key.repeat, key.alt, key.ctrl});
  const Message message{nullptr, result.message.id, result.virtualKey, result.message.lParam};
  // The id is tested first, so a key-up never switches.
  result.switchesFullScreen = message.id == MessageId::SystemKeyDown && SwitchesWindowMode(message);
  return result;
}

}  // namespace grindo::platform::web
