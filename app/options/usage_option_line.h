#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/options/option_table.h"

namespace grindo {

// One option's line of a usage: the option as written where it is given
// ("  --scale N" on the command line, "  ?scale=N" in a page's address),
// padded to the help column, then its help and the line's end.
inline std::string UsageOptionLine(const OptionEntry& entry, std::string_view lead,
                                   char beforeValue, std::size_t helpColumn,
                                   std::string_view help) {
  // Appended piece by piece (GCC 12's -Wrestrict at -O3 on "..." + std::string).
  std::string line(lead);
  line += entry.name;
  if (entry.valueName != nullptr) {
    line += beforeValue;
    line += entry.valueName;
  }
  line.resize(helpColumn, ' ');
  line += help;
  line += '\n';
  return line;
}

}  // namespace grindo
