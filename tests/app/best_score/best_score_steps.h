#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/best_score/best_score.h"
#include "app/options/options.h"
#include "game/game_state.h"

namespace grindo::test {

// A test of the watch: no watch and a fresh game before and after, with
// --keep-record asked for.
class BestScoreWatchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    StopBestScore();
    options = Options{};
    options.keepRecord = true;
  }
  void TearDown() override {
    StopBestScore();
    ResetGameState();
    options = Options{};
  }
};

// The kept best score's two moments in a program, whatever its store: the watch
// started before the first frame, and a game ended on the title screen.
// Each gives what the watch said on standard error.

inline std::string StartBestScoreSaying(BestScoreStore& store) {
  testing::internal::CaptureStderr();
  StartBestScore(store);
  return testing::internal::GetCapturedStderr();
}

// The record is raised as the title frame raises it, then the frame is over.
inline std::string EndGameWith(std::uint32_t score) {
  if (score > gameState.record) {
    gameState.record = score;
  }
  testing::internal::CaptureStderr();
  KeepBestScoreAfterFrame();
  return testing::internal::GetCapturedStderr();
}

}  // namespace grindo::test
