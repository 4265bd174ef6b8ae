#include "platform/headless/faults.h"
#include "platform/thread_library.h"

namespace platform {

int OpenThreadLibrary() {
  return headless::RecordCall("OpenThreadLibrary") ? 1 : 0;
}

void CloseThreadLibrary() {
  headless::RecordCall("CloseThreadLibrary");
}

}  // namespace platform
