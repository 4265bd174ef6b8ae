#include "app/best_score/best_score_local.h"

#include "app/best_score/best_score_format.h"
#include "platform/local_store.h"

namespace grindo {

namespace {

constexpr const char* kAfresh =
    "; it stays as it is and no new best is kept (clear the site's data to start afresh)";

}  // namespace

BestScoreLocalStore::BestScoreLocalStore(std::string key)
    : key_(std::move(key)), where_("local storage key " + key_) {}

BestScoreReading BestScoreLocalStore::Load() {
  std::string text;
  std::string what;
  switch (platform::ReadLocalText(key_.c_str(), kBestScoreMaxBytes, text, what)) {
    case platform::LocalTextRead::kMissing:
      return {};
    case platform::LocalTextRead::kFailed:
      return {BestScoreStatus::kIgnored, 0, where_ + ": " + what + kAfresh};
    case platform::LocalTextRead::kTooLarge:
      return {BestScoreStatus::kIgnored, 0, where_ + ": " + BestScoreTooLargeProblem() + kAfresh};
    case platform::LocalTextRead::kRead:
      break;
  }
  BestScoreReading reading{BestScoreStatus::kKept, 0, {}};
  if (!ParseBestScoreText(text, reading.score, what)) {
    return {BestScoreStatus::kIgnored, 0, where_ + ": " + what + kAfresh};
  }
  return reading;
}

KeepResult BestScoreLocalStore::KeepHigher(std::uint32_t score, std::string& problem) {
  // Read and replaced with nothing of this page in between; a better score
  // kept meanwhile by another tab stays, and so does a text that another
  // tab (of another version, say) left and this one cannot read.
  const BestScoreReading now = Load();
  if (now.status == BestScoreStatus::kKept && now.score >= score) {
    return KeepResult::kKept;
  }
  if (now.status != BestScoreStatus::kKept && now.status != BestScoreStatus::kMissing) {
    problem = now.problem;
    return KeepResult::kRefused;
  }
  std::string what;
  if (!platform::ReplaceLocalText(key_.c_str(), BestScoreText(score), what)) {
    problem = where_ + ": " + what;
    return KeepResult::kRefused;
  }
  return KeepResult::kKept;
}

}  // namespace grindo
