#include "platform/thread_library.h"

namespace grindo {

// Neither the desktop nor the page needs anything opened per thread (the
// headless backend records the calls instead).
namespace platform {

bool OpenThreadLibrary() {
  return true;
}

void CloseThreadLibrary() {}

}  // namespace platform

}  // namespace grindo
