#pragma once

namespace grindo {

// The program's version, the CMake project's ("1.0").
const char* GameVersion();

}  // namespace grindo
