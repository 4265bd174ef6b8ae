#pragma once

#include <cstdint>

namespace grindo {

// The five sound effects by number; the number is also the effect's buffer
// index and its load order.
enum class SoundId : std::int32_t {
  GunShot = 0,
  Drip = 1,
  Tuta = 2,
  Thunder = 3,
  Tutb = 4,
};

inline constexpr int kSoundCount = 5;

// The effect's number: its buffer index, its load order and its name in a trace.
constexpr int SoundIndex(SoundId id) {
  return static_cast<int>(id);
}

}  // namespace grindo
