#pragma once

#include <cstdint>
#include <string>

#include "platform/window.h"

namespace grindo::test {

// A key message the controller rules post, as the tests of those rules
// write it: "down Left", "repeat Space", "up Escape".
inline std::string PostedKey(platform::MessageId id, std::uintptr_t key, std::intptr_t lParam) {
  std::string what = id == platform::MessageId::KeyDown ? "down " : "up ";
  if ((lParam & platform::kKeyRepeatFlag) != 0) {
    what = "repeat ";
  }
  switch (key) {
    case platform::kKeyLeft:
      return what + "Left";
    case platform::kKeyRight:
      return what + "Right";
    case platform::kKeyUp:
      return what + "Up";
    case platform::kKeyDown:
      return what + "Down";
    case platform::kKeySpace:
      return what + "Space";
    case platform::kKeyEscape:
      return what + "Escape";
    default:
      return what + std::to_string(key);
  }
}

}  // namespace grindo::test
