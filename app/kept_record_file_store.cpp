#include <cstdlib>

#include "app/kept_record.h"
#include "app/kept_record_file.h"
#include "app/kept_record_format.h"

namespace grindo {

// The native game keeps its best score in a file under the user's state
// folder, found from the environment when first asked for.
KeptRecordStore& ProgramKeptRecordStore() {
  static KeptRecordFile store(KeptRecordPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
  return store;
}

}  // namespace grindo
