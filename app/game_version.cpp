#include "app/game_version.h"

#include "app/version.h"

namespace grindo {

const char* GameVersion() {
  return kGameVersion;
}

}  // namespace grindo
