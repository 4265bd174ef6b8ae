#include "platform/thread_library.h"

namespace platform {

// Nothing on this system needs opening per thread.
bool OpenThreadLibrary() {
  return true;
}

void CloseThreadLibrary() {}

}  // namespace platform
