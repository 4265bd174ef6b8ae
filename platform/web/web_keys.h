#pragma once

#include <cstdint>

namespace grindo::platform::web {

// The virtual key of a browser key event's keyCode: the browsers give the
// desktop's own virtual-key codes there (letters as capitals, digits, the
// arrows 37..40, F1.. from 112), so only the codes outside the virtual-key
// set are refused (0).
std::uintptr_t VirtualKeyOfKeyCode(int keyCode);

}  // namespace grindo::platform::web
