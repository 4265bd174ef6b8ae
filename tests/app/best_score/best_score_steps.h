#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/best_score/best_score.h"
#include "game/game_state.h"

namespace grindo::test {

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
