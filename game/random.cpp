#include "game/game_rules.h"
#include "game/game_state.h"

namespace grindo {

// A linear congruential generator, never reseeded: every run of the program
// draws the same sequence, and it runs on from one game into the next.
std::int32_t NextRandom() {
  randomState = randomState * 214013u + 2531011u;  // modulo 2^32 by unsigned wrap
  return static_cast<std::int32_t>((randomState >> 16) & 32767u);
}

}  // namespace grindo
