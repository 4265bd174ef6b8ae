#pragma once

#include <string>

#include "app/kept_record.h"

namespace grindo {

// The key under which the browser build keeps its best score.
inline constexpr const char* kKeptRecordLocalKey = "grindo-molax-record";

// The browser build's kept record: the text of app/kept_record_format.h
// under one key of the host's local store (platform/local_store.h), the
// browser's local storage. Read, compared and replaced in one step on the
// page's thread. Its messages name "local storage key KEY".
class KeptRecordLocalStore final : public KeptRecordStore {
 public:
  explicit KeptRecordLocalStore(std::string key = kKeptRecordLocalKey);

  // Missing when nothing is kept under the key; Ignored when the store
  // refuses to read, or the text is larger than kKeptRecordMaxBytes or
  // holds no good record.
  KeptRecordReading Load() override;

  bool KeepHigher(std::uint32_t score, std::string& problem) override;

 private:
  std::string key_;
  std::string where_;  // "local storage key KEY", for the messages
};

}  // namespace grindo
