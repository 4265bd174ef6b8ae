#pragma once

#include <cstdint>

namespace grindo {

// An RGB565 pixel's channels widened to 8 bits, the high bits repeated into
// the low ones so that white stays white: the one widening of every picture
// shown or written (the desktop's window, the page's canvas, the twin's PNG
// files). T is an unsigned integer or a vector of them (each lane a pixel).
namespace platform::common {

template <typename T>
constexpr T Red8Of(T pixel) {
  const T red = (pixel >> 11) & 31;
  return (red << 3) | (red >> 2);
}

template <typename T>
constexpr T Green8Of(T pixel) {
  const T green = (pixel >> 5) & 63;
  return (green << 2) | (green >> 4);
}

template <typename T>
constexpr T Blue8Of(T pixel) {
  const T blue = pixel & 31;
  return (blue << 3) | (blue >> 2);
}

}  // namespace platform::common

}  // namespace grindo
