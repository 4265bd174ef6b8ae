/*
 * Loads no library: both calls are only recorded, and opening fails when the test asks.
 */
#include "platform/headless/faults.h"
#include "platform/thread_library.h"

namespace grindo {

namespace platform {

bool OpenThreadLibrary() {
  return !headless::RecordCall("OpenThreadLibrary");
}

void CloseThreadLibrary() {
  headless::RecordCall("CloseThreadLibrary");
}

}  // namespace platform

}  // namespace grindo
