#include "platform/thread_library.h"

namespace grindo {

namespace platform {

// Nothing on this system needs opening per thread.
bool OpenThreadLibrary() {
  return true;
}

void CloseThreadLibrary() {}

}  // namespace platform

}  // namespace grindo
