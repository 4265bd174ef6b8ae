#include "platform/common/changed_rows.h"

#include <algorithm>
#include <cstring>

#include "platform/common/changed_columns.h"

namespace grindo {

namespace platform::common {
namespace {

// Whether two rows hold the same pixels. WebAssembly's memcmp goes byte by
// byte; this folds the differences of whole words with no early exit, which
// the compiler turns into vector instructions, and the whole picture is
// compared on every frame.
bool SameRow(const std::uint16_t* a, const std::uint16_t* b, int width) {
  constexpr int kPixelsPerWord = sizeof(std::uint64_t) / sizeof(std::uint16_t);
  std::uint64_t differs = 0;
  int x = 0;
  for (; x + kPixelsPerWord <= width; x += kPixelsPerWord) {
    std::uint64_t left;
    std::uint64_t right;
    std::memcpy(&left, a + x, sizeof left);
    std::memcpy(&right, b + x, sizeof right);
    differs |= left ^ right;
  }
  for (; x < width; ++x) {
    differs |= static_cast<std::uint64_t>(a[x] ^ b[x]);
  }
  return differs == 0;
}

}  // namespace

void FindChangedBands(const std::vector<std::uint16_t>& now,
                      const std::vector<std::uint16_t>& before, int width, int height,
                      std::vector<ChangedBand>* bands) {
  bands->clear();
  if (before.size() != now.size()) {
    bands->push_back(ChangedBand{0, height - 1, 0, width - 1});
    return;
  }
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    if (SameRow(&now[row], &before[row], width)) {
      continue;
    }
    const ColumnSpan span = ChangedColumns(&now[row], &before[row], width);
    if (!bands->empty() && y - bands->back().last <= kBandGap) {
      ChangedBand& band = bands->back();
      band.last = y;
      band.left = std::min(band.left, span.first);
      band.right = std::max(band.right, span.last);
    } else {
      bands->push_back(ChangedBand{y, y, span.first, span.last});
    }
  }
  if (bands->size() > kMostBands) {
    ChangedBand all = bands->front();
    for (const ChangedBand& band : *bands) {
      all.last = band.last;
      all.left = std::min(all.left, band.left);
      all.right = std::max(all.right, band.right);
    }
    bands->assign(1, all);
  }
}

}  // namespace platform::common

}  // namespace grindo
