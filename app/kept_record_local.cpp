/*
 * Keeps the best score as text under one local storage key, in the same format as the file. Load
 * turns each outcome of the read into a reading; KeepHigher calls it first and writes only a
 * better score.
 */
#include "app/kept_record_local.h"

#include "app/kept_record_format.h"
#include "platform/local_store.h"

namespace grindo {

// where_ is built from key_, not from the moved-from parameter, so key_ must stay declared before
// it.
KeptRecordLocalStore::KeptRecordLocalStore(std::string key)
    : key_(std::move(key)), where_("local storage key " + key_) {}

KeptRecordReading KeptRecordLocalStore::Load() {
  std::string text;
  std::string what;
  switch (platform::ReadLocalText(key_.c_str(), kKeptRecordMaxBytes, text, what)) {
    case platform::LocalTextRead::kMissing:
      return {};
    case platform::LocalTextRead::kFailed:
      return {KeptRecordStatus::kIgnored, 0, where_ + ": " + what};
    case platform::LocalTextRead::kTooLarge:
      return {KeptRecordStatus::kIgnored, 0, where_ + ": " + KeptRecordTooLargeProblem()};
    case platform::LocalTextRead::kRead:
      break;
  }
  // Marked as kept in advance, but returned only once the text has parsed.
  KeptRecordReading reading{KeptRecordStatus::kKept, 0, {}};
  if (!ParseKeptRecordText(text, reading.score, what)) {
    return {KeptRecordStatus::kIgnored, 0, where_ + ": " + what};
  }
  return reading;
}

bool KeptRecordLocalStore::KeepHigher(std::uint32_t score, std::string& problem) {
  // Read and replaced with nothing of this page in between; a better score
  // kept meanwhile by another tab stays.
  const KeptRecordReading now = Load();
  // A missing or ignored record falls through, so even a score of 0 is then written.
  if (now.status == KeptRecordStatus::kKept && now.score >= score) {
    return true;
  }
  std::string what;
  if (!platform::ReplaceLocalText(key_.c_str(), KeptRecordText(score), what)) {
    problem = where_ + ": " + what;
    return false;
  }
  return true;
}

}  // namespace grindo
