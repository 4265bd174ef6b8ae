#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace grindo {

// The best score kept between runs, asked for with --keep-record. It enters
// the game as gameState.record before the first frame, and it is kept again
// in the frame in which the title screen raises gameState.record: the rules
// know nothing of it. Without the option, or while a demo plays (--play),
// nothing here reads or writes anything.

// Only a score this version read, or none, is ever replaced: one it cannot
// read or does not understand may be a player's own, or a later version's.
enum class BestScoreStatus {
  kMissing,      // nothing kept yet: a best score of 0, said to nobody
  kKept,         // `score` holds it
  kIgnored,      // unreadable or not understood (`problem` says why, where it
                 // is and how to start afresh): 0 this run, nothing kept over it
  kUnavailable,  // there is no place of the game's own to keep it (`problem`
                 // says why): 0 this run, nothing kept
};

enum class KeepResult {
  kKept,     // kept, or a score at least as high was kept already
  kRefused,  // `problem` says why (naming where it is kept)
  kBusy,     // another copy holds the lock: tried without waiting, try again later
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
  // one step that no other copy comes between, and only when what is kept
  // is missing or read. Never waits: kBusy when another copy is in that
  // step. Unless kKept, what was kept stays as it was.
  virtual KeepResult KeepHigher(std::uint32_t score, std::string& problem) = 0;
};

// At start-up, before the first frame: when the options ask for a kept
// record (and no demo plays), reads it from `store` into gameState.record
// and keeps watching it. A kept best score that cannot be used gives one line on
// standard error, the game starts from 0, and nothing is kept this run.
void StartBestScore(BestScoreStore& store);

// After every frame: when gameState.record has risen since it was last kept,
// keeps it; while another copy holds the store, at a later frame. The frame
// never waits. The first write that fails gives one line on standard error;
// the game goes on, and the next new best is tried again.
void KeepBestScoreAfterFrame();

// How long an orderly end tries to keep a new best that another copy kept
// from being kept so far.
inline constexpr std::chrono::milliseconds kBestScoreEndWait{1000};

// At an orderly end: a new best still waiting for the store is tried again
// for at most `wait`, then given up with one line.
void FinishBestScore(std::chrono::milliseconds wait = kBestScoreEndWait);

// Stops watching; for tests, which run many programs in one process.
void StopBestScore();

}  // namespace grindo
