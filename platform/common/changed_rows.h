#pragma once

#include <cstdint>
#include <vector>

namespace grindo {

// Which parts of a picture changed since the one shown before it: the rows
// that differ, gathered into a few bands, each with the columns its rows
// differ in. A present sends on only these (the desktop's window, the page's
// canvas); changes far apart (the figures at both ends of the board) make
// separate bands, not one that spans the screen.
namespace platform::common {

// Rows first to last and columns left to right, inclusive.
struct ChangedBand {
  int first = 0;
  int last = 0;
  int left = 0;
  int right = 0;
};

// Changed rows closer than this many rows are one band; past kMostBands the
// whole changed span is one band.
inline constexpr int kBandGap = 8;
inline constexpr std::size_t kMostBands = 16;

// The bands in which now differs from before (both width x height pixels,
// row after row); the whole picture as one band when before is of another
// size (nothing is known of what was shown).
void FindChangedBands(const std::vector<std::uint16_t>& now,
                      const std::vector<std::uint16_t>& before, int width, int height,
                      std::vector<ChangedBand>* bands);

}  // namespace platform::common

}  // namespace grindo
