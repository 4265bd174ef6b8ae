// The moving figures: the hero in four directions with an open and a nearly
// closed mouth, and the four ghosts in their normal and their power look.
// Their background is black, the transparent colour.
#pragma once

#include "image.h"

namespace grindo {

namespace assets {

enum class Heading { kRight, kUp, kLeft, kDown };

// mouthOpen: true for the first phase (wide open), false for the second.
Image MakeHero(Heading heading, bool mouthOpen);

// ghost: 0 to 3.
Image MakeGhost(int ghost);
Image MakeScaredGhost(int ghost);

}  // namespace assets

}  // namespace grindo
