#pragma once

#include <array>
#include <cstdint>

#include "platform/window.h"

namespace grindo {

// The key-downs a replay script names by a letter, for the recorder and the
// player alike; every other message is 'x' in a script.
struct ScriptKey {
  char letter;
  std::uintptr_t key;
};

inline constexpr std::array<ScriptKey, 5> kScriptKeys = {{
    {'L', platform::kKeyLeft},
    {'R', platform::kKeyRight},
    {'U', platform::kKeyUp},
    {'D', platform::kKeyDown},
    {'S', platform::kKeySpace},
}};

}  // namespace grindo
