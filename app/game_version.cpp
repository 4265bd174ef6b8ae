#include "app/game_version.h"

namespace grindo {

// GRINDO_VERSION comes from the project's version in CMake (app/CMakeLists.txt).
const char* GameVersion() {
  return GRINDO_VERSION;
}

}  // namespace grindo
