// The five sound effects, as finished 16-bit samples at kSampleRate.
#pragma once

#include <cstdint>
#include <vector>

namespace grindo {

namespace assets {

std::vector<int16_t> MakeDrip();     // a dot eaten: a short rising blip
std::vector<int16_t> MakeThunder();  // a cookie eaten: a power-up rumble
std::vector<int16_t> MakeTuta();     // a life lost: a falling jingle
std::vector<int16_t> MakeTutb();     // a ghost eaten: a bright rising chirp
std::vector<int16_t> MakeGunShot();  // a noise burst

}  // namespace assets

}  // namespace grindo
