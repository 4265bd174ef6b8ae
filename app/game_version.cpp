#include "app/game_version.h"

// GRINDO_VERSION comes from the project's version in CMake (app/CMakeLists.txt).
const char* GameVersion() {
  return GRINDO_VERSION;
}
