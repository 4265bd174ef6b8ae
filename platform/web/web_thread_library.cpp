#include "platform/thread_library.h"

namespace grindo {

// The page runs on the browser's one thread: nothing to open.
namespace platform {

bool OpenThreadLibrary() {
  return true;
}

void CloseThreadLibrary() {}

}  // namespace platform

}  // namespace grindo
