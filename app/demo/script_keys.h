#pragma once

#include <array>
#include <cstdint>

#include "demo/script_letters.h"
#include "platform/window.h"

namespace grindo {

// The key-downs a replay script names by a letter, for the recorder and the
// player alike; every other message is 'x' in a script.
struct ScriptKey {
  char letter;
  std::uintptr_t key;
};

inline constexpr std::array<ScriptKey, 5> kScriptKeys = {{
    {kScriptLeft, platform::kKeyLeft},
    {kScriptRight, platform::kKeyRight},
    {kScriptUp, platform::kKeyUp},
    {kScriptDown, platform::kKeyDown},
    {kScriptSpace, platform::kKeySpace},
}};

}  // namespace grindo
