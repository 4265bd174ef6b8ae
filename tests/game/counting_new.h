#pragma once

namespace grindo {

// The number of operator new calls so far in this executable, which replaces
// the global allocation functions with counting ones.
long long AllocationCount();

}  // namespace grindo
