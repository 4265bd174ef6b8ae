#pragma once

#include <array>
#include <cstdint>

#include "game/game_state.h"

namespace grindo {

// The settings of each level. A new game takes row 0; each level clear takes
// the row of the new level, and from level 4 on every level plays row 4.

struct LevelSettings {
  std::int32_t playerSpeed;
  std::int32_t ghostSpeed;
  std::int32_t respawnOdds;
  std::int32_t powerDuration;
};

inline constexpr std::int32_t kLastLevel = 4;

inline constexpr std::array<LevelSettings, kLastLevel + 1> kLevelTable = {{
    {2, 1, 100, 1000},
    {2, 1, 60, 800},
    {2, 1, 30, 600},
    // Level 3 goes back to level 1's odds and power time while both speeds rise.
    {3, 2, 60, 800},
    {3, 2, 10, 500},
}};

// A new game and a level clear both take their row's four settings.
constexpr void TakeLevelSettings(GameState& state, std::int32_t level) {
  const LevelSettings& settings = kLevelTable[level];
  state.playerSpeed = settings.playerSpeed;
  state.ghostSpeed = settings.ghostSpeed;
  state.respawnOdds = settings.respawnOdds;
  state.powerDuration = settings.powerDuration;
}

// The music runs 30 beats per minute faster with every level: 180 to 300.
constexpr double MusicTempoForLevel(std::int32_t level) {
  return 180.0 + 30.0 * level;
}

}  // namespace grindo
