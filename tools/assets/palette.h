// The colours of the game's art, in one place so the pictures stay consistent.
// None of the tile colours may turn into black once reduced to 16 bits.
#pragma once

#include "image.h"

namespace grindo {

namespace assets::palette {

// Corridor floor and title background: a calm deep indigo.
inline constexpr Rgb kFloor{22, 20, 52};
inline constexpr Rgb kFloorSpeck{30, 28, 66};

// Wall bricks.
inline constexpr Rgb kMortar{16, 24, 84};
inline constexpr Rgb kBrick{44, 84, 200};
inline constexpr Rgb kBrickLight{112, 156, 244};
inline constexpr Rgb kBrickDark{28, 52, 140};

// Dot and cookie.
inline constexpr Rgb kDot{255, 222, 170};
inline constexpr Rgb kDotLight{255, 250, 235};
inline constexpr Rgb kDotDark{206, 150, 96};
inline constexpr Rgb kCookie{228, 160, 64};
inline constexpr Rgb kCookieLight{252, 206, 112};
inline constexpr Rgb kCookieDark{160, 96, 36};
inline constexpr Rgb kChocolate{84, 44, 24};
inline constexpr Rgb kGlow{58, 40, 96};

// The hero.
inline constexpr Rgb kHero{124, 222, 72};
inline constexpr Rgb kHeroLight{196, 250, 140};
inline constexpr Rgb kHeroDark{52, 140, 40};
inline constexpr Rgb kTongue{240, 86, 120};

// Eyes of every figure; the pupil is a very dark blue, never transparent black.
inline constexpr Rgb kEyeWhite{250, 250, 255};
inline constexpr Rgb kPupil{20, 24, 72};

// The four ghosts in their normal look.
inline constexpr Rgb kGhostRed{236, 48, 48};
inline constexpr Rgb kGhostPink{255, 140, 206};
inline constexpr Rgb kGhostCyan{64, 222, 236};
inline constexpr Rgb kGhostOrange{255, 168, 48};

// The power look.
inline constexpr Rgb kScared{40, 52, 210};
inline constexpr Rgb kScaredLight{96, 110, 245};
inline constexpr Rgb kScaredDark{24, 30, 140};
inline constexpr Rgb kScaredFace{255, 214, 214};

// Font.
inline constexpr Rgb kTextTop{255, 252, 220};
inline constexpr Rgb kTextBottom{255, 196, 72};
inline constexpr Rgb kTextOutline{40, 20, 10};

}  // namespace assets::palette

}  // namespace grindo
