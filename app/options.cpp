#include "app/options.h"

namespace grindo {

Options options;

}  // namespace grindo
