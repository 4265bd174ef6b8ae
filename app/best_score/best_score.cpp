#include "app/best_score/best_score.h"

#include <cstdio>

#include "app/options/options.h"
#include "game/game_state.h"
#include "platform/common/printable_text.h"

namespace grindo {

namespace {

struct BestScoreWatch {
  BestScoreStore* store = nullptr;  // null: nothing is kept this run
  std::uint32_t kept = 0;           // the record as last read or kept
  bool failureTold = false;
};

BestScoreWatch watch;

// The line names the file, whose path may hold anything a folder's name can:
// a terminal sees no control character of it.
void Tell(const std::string& line) {
  std::fprintf(stderr, "grindo-molax: %s\n", platform::PrintableText(line).c_str());
}

}  // namespace

void StartBestScore(BestScoreStore& store) {
  watch = BestScoreWatch{};
  // A demo shows a game from the start of a run, record and all.
  if (!options.keepRecord || !options.playFile.empty()) {
    return;
  }
  const BestScoreReading reading = store.Load();
  switch (reading.status) {
    case BestScoreStatus::kUnavailable:
      Tell("cannot keep the best score: " + reading.problem);
      return;
    case BestScoreStatus::kIgnored:
      Tell("ignoring the kept best score: " + reading.problem);
      break;
    case BestScoreStatus::kKept:
      gameState.record = reading.score;
      break;
    case BestScoreStatus::kMissing:
      break;
  }
  watch.store = &store;
  watch.kept = gameState.record;
}

void KeepBestScoreAfterFrame() {
  if (watch.store == nullptr || gameState.record <= watch.kept) {
    return;
  }
  // Not tried again before the next new best, whatever the outcome.
  watch.kept = gameState.record;
  std::string problem;
  if (!watch.store->KeepHigher(watch.kept, problem) && !watch.failureTold) {
    watch.failureTold = true;
    Tell("cannot keep the best score: " + problem);
  }
}

void StopBestScore() {
  watch = BestScoreWatch{};
}

}  // namespace grindo
