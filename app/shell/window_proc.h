#pragma once

#include <cstdint>

#include "platform/window.h"

namespace grindo {

// The procedure of the program's one window: the keyboard's only way in.
std::intptr_t WindowProc(platform::WindowHandle window, platform::MessageId id,
                         std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace grindo
