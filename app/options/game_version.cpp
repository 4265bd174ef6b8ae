/*
 * Returns the version constant as a C string for display.
 */
#include "app/options/game_version.h"

#include "app/options/version.h"

namespace grindo {

const char* GameVersion() {
  return kGameVersion;
}

}  // namespace grindo
