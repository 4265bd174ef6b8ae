#pragma once

#include <cstdint>
#include <string>

namespace grindo {

// The best score kept between runs, asked for with --keep-record. It enters
// the game as gameState.record before the first frame, and it is kept again
// in the frame in which the title screen raises gameState.record: the rules
// know nothing of it. Without the option, or while a demo plays (--play),
// nothing here reads or writes anything.

enum class BestScoreStatus {
  kMissing,      // nothing kept yet: a best score of 0, said to nobody
  kKept,         // `score` holds it
  kIgnored,      // unusable (`problem` says why, naming where it is): 0 this run
  kUnavailable,  // there is no place to keep it (`problem` says why)
};

struct BestScoreReading {
  BestScoreStatus status = BestScoreStatus::kMissing;
  std::uint32_t score = 0;
  std::string problem;
};

// Where the best score is kept, chosen by each program's main: a file in
// the desktop game (app/best_score/best_score_file.h), the browser's local
// storage in the page's (app/best_score/best_score_local.h).
// The text kept is the one of app/best_score/best_score_format.h.
class BestScoreStore {
 public:
  virtual ~BestScoreStore() = default;

  virtual BestScoreReading Load() = 0;

  // Keeps score unless a score at least as high is kept already (by another
  // copy of the game, say): what is kept is read, compared and replaced as
  // one step that no other copy comes between. False, with what went wrong
  // in `problem` (naming where it is kept), when it could not be kept; what
  // was kept then stays as it was.
  virtual bool KeepHigher(std::uint32_t score, std::string& problem) = 0;
};

// At start-up, before the first frame: when the options ask for a kept
// record (and no demo plays), reads it from `store` into gameState.record
// and keeps watching it. A kept best score that cannot be used gives one line on
// standard error, and the game starts from 0.
void StartBestScore(BestScoreStore& store);

// After every frame: when gameState.record has risen since it was last kept,
// keeps it. The first write that fails gives one line on standard error;
// the game goes on, and the next new best is tried again.
void KeepBestScoreAfterFrame();

// Stops watching; for tests, which run many programs in one process.
void StopBestScore();

}  // namespace grindo
