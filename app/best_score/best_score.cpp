#include "app/best_score/best_score.h"

#include <cstdio>
#include <thread>

#include "app/options/options.h"
#include "game/game_state.h"
#include "platform/common/printable_text.h"

namespace grindo {

namespace {

struct BestScoreWatch {
  BestScoreStore* store = nullptr;  // null: nothing is kept this run
  std::uint32_t kept = 0;           // the record as last read or kept
  bool failureTold = false;
  std::string busy;  // why the last try found the store busy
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
      return;
    case BestScoreStatus::kKept:
      gameState.record = reading.score;
      break;
    case BestScoreStatus::kMissing:
      break;
  }
  watch.store = &store;
  watch.kept = gameState.record;
}

namespace {

bool NewBestWaits() {
  return watch.store != nullptr && gameState.record > watch.kept;
}

// One try; false while the store is busy, the record still waiting.
bool TryToKeep() {
  std::string problem;
  switch (watch.store->KeepHigher(gameState.record, problem)) {
    case KeepResult::kBusy:
      watch.busy = problem;
      return false;
    case KeepResult::kRefused:
      if (!watch.failureTold) {
        watch.failureTold = true;
        Tell("cannot keep the best score: " + problem);
      }
      break;
    case KeepResult::kKept:
      break;
  }
  // Not tried again before the next new best, whatever the outcome.
  watch.kept = gameState.record;
  return true;
}

}  // namespace

void KeepBestScoreAfterFrame() {
  if (NewBestWaits()) {
    TryToKeep();
  }
}

void FinishBestScore(std::chrono::milliseconds wait) {
  const auto giveUp = std::chrono::steady_clock::now() + wait;
  while (NewBestWaits() && !TryToKeep()) {
    if (std::chrono::steady_clock::now() >= giveUp) {
      Tell("cannot keep the best score: " + watch.busy + " for more than " +
           std::to_string(wait.count()) + " ms; " + std::to_string(gameState.record) +
           " is not kept");
      watch.kept = gameState.record;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void StopBestScore() {
  watch = BestScoreWatch{};
}

}  // namespace grindo
