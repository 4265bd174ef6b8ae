#pragma once

namespace grindo {

// The game's version, as `--version` prints it ("1.0").
const char* GameVersion();

}  // namespace grindo
