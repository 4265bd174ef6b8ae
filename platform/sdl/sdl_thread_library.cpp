#include "platform/thread_library.h"

namespace platform {

// Nothing on this system needs opening per thread.
int OpenThreadLibrary() {
  return 0;
}

void CloseThreadLibrary() {}

}  // namespace platform
