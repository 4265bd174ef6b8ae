#pragma once

#include <string>

#include "app/best_score/best_score.h"

namespace grindo {

// The key under which the browser build keeps its best score.
inline constexpr const char* kBestScoreLocalKey = "grindo-molax-record";

// The page's kept best score: the text of app/best_score/best_score_format.h
// under one key of the host's local store (platform/local_store.h), the
// browser's local storage. Read, compared and replaced in one step on the
// page's thread. Its messages name "local storage key KEY".
class BestScoreLocalStore final : public BestScoreStore {
 public:
  explicit BestScoreLocalStore(std::string key = kBestScoreLocalKey);

  // Missing when nothing is kept under the key; Ignored when the store
  // refuses to read, or the text is larger than kBestScoreMaxBytes or
  // holds no good record: clearing the site's data starts afresh.
  BestScoreReading Load() override;

  // Never busy: nothing else of the page runs meanwhile.
  KeepResult KeepHigher(std::uint32_t score, std::string& problem) override;

 private:
  std::string key_;
  std::string where_;  // "local storage key KEY", for the messages
};

}  // namespace grindo
