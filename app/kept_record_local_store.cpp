#include "app/kept_record.h"
#include "app/kept_record_local.h"

namespace grindo {

// The browser build keeps its best score in the browser's local storage.
KeptRecordStore& ProgramKeptRecordStore() {
  static KeptRecordLocalStore store;
  return store;
}

}  // namespace grindo
