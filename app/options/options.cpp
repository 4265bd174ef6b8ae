/*
 * Defines the shared options and formats where a value was set.
 */
#include "app/options/options.h"

namespace grindo {

Options options;

std::string OriginOf(const std::string& from) {
  return from.empty() ? from : from + ": ";
}

}  // namespace grindo
