#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "assets/data_files.h"

namespace grindo {

// The text of one of the game's own music files (empty when it cannot be read).
inline std::string GameMusicFile(const std::string& name) {
  std::ifstream file(std::string(GRINDO_MUSIC_ASSETS) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace grindo
