#include "app/game_version.h"

namespace grindo {

// GRINDO_VERSION is given to this file alone by the build.
const char* GameVersion() {
  return GRINDO_VERSION;
}

}  // namespace grindo
