/*
 * Passes codes 1 to 254 through unchanged and turns others into 0.
 */
#include "platform/web/web_keys.h"

namespace grindo::platform::web {

std::uintptr_t VirtualKeyOfKeyCode(int keyCode) {
  if (keyCode <= 0 || keyCode > 254) {
    return 0;
  }
  return static_cast<std::uintptr_t>(keyCode);
}

}  // namespace grindo::platform::web
