#include "tests/game/counting_new.h"

#include <cstdlib>
#include <new>

namespace grindo {

// In a file of their own, so the compiler never sees a matching pair inline.
namespace {
long long allocationCount = 0;
}  // namespace

long long AllocationCount() {
  return allocationCount;
}

}  // namespace grindo

using namespace grindo;

void* operator new(std::size_t size) {
  ++allocationCount;
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    return block;
  }
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
