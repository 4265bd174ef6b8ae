#pragma once

#include <cstdint>

namespace grindo {

// Where two rows of a picture that are known to differ begin and end to
// differ: the part of a changed row that a flip must send on.
namespace platform::common {

struct ColumnSpan {
  int first = 0;  // the first column that differs
  int last = 0;   // the last column that differs, inclusive
};

// The rows hold count pixels each and differ in at least one.
inline ColumnSpan ChangedColumns(const std::uint16_t* a, const std::uint16_t* b, int count) {
  ColumnSpan span;
  while (a[span.first] == b[span.first]) {
    ++span.first;
  }
  span.last = count - 1;
  while (a[span.last] == b[span.last]) {
    --span.last;
  }
  return span;
}

}  // namespace platform::common

}  // namespace grindo
