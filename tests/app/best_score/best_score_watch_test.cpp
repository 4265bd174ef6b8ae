#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/best_score/best_score.h"
#include "app/options/options.h"
#include "game/game_state.h"
#include "tests/app/best_score/best_score_steps.h"

namespace grindo {

// The watch that reads the kept best score into the game's record and keeps
// it after the frame that raises it, over a fake store: what it says, when
// it asks the store, and what it leaves to the store.
namespace {

class FakeStore final : public BestScoreStore {
 public:
  BestScoreReading reading;
  bool keeps = true;    // what KeepHigher answers
  bool busy = false;    // another copy holds it (before `keeps` counts)
  std::string problem;  // said when it does not keep
  int loads = 0;
  std::vector<std::uint32_t> asked;  // every KeepHigher's score

  BestScoreReading Load() override {
    ++loads;
    return reading;
  }
  KeepResult KeepHigher(std::uint32_t score, std::string& said) override {
    asked.push_back(score);
    if (busy) {
      said = "where.lock: held";
      return KeepResult::kBusy;
    }
    if (!keeps) {
      said = problem;
    }
    return keeps ? KeepResult::kKept : KeepResult::kRefused;
  }
};

class BestScoreWatchTest : public test::BestScoreWatchFixture {
 protected:
  std::string Start() { return test::StartBestScoreSaying(store); }
  static std::string EndGameWith(std::uint32_t score) { return test::EndGameWith(score); }

  FakeStore store;
};

TEST_F(BestScoreWatchTest, EachReadingGivesTheRecordAndAtMostOneLine) {
  // Plain texts in the table: the readings are made in the loop.
  struct Case {
    const char* name;
    BestScoreStatus status;
    std::uint32_t score;
    const char* problem;
    std::uint32_t record;
    const char* said;
  };
  const Case cases[] = {
      {"missing", BestScoreStatus::kMissing, 0, "", 0, ""},
      {"kept", BestScoreStatus::kKept, 777, "", 777, ""},
      {"ignored", BestScoreStatus::kIgnored, 5, "P: it is empty", 0,
       "grindo-molax: ignoring the kept best score: P: it is empty\n"},
      {"unavailable", BestScoreStatus::kUnavailable, 5, "no place", 0,
       "grindo-molax: cannot keep the best score: no place\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameState();
    store = FakeStore{};
    store.reading = BestScoreReading{c.status, c.score, c.problem};

    EXPECT_EQ(Start(), c.said);

    EXPECT_EQ(gameState.record, c.record);
    EXPECT_EQ(store.loads, 1);
    StopBestScore();
  }
}

TEST_F(BestScoreWatchTest, NothingIsAskedUnlessAskedForNorWhileADemoPlays) {
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "a demo plays" : "without the option");
    store = FakeStore{};
    store.reading = {BestScoreStatus::kKept, 50, ""};
    options.keepRecord = demo;
    options.playFile = demo ? "demo.script" : "";
    ResetGameState();

    EXPECT_EQ(Start(), "");
    EXPECT_EQ(gameState.record, 0u);
    EXPECT_EQ(EndGameWith(80), "");

    EXPECT_EQ(store.loads, 0);
    EXPECT_TRUE(store.asked.empty());
    StopBestScore();
  }
}

TEST_F(BestScoreWatchTest, OnlyARiseOfTheRecordIsHandedToTheStore) {
  store.reading = {BestScoreStatus::kKept, 10, ""};
  ASSERT_EQ(Start(), "");

  EXPECT_EQ(EndGameWith(10), "");
  EXPECT_EQ(EndGameWith(4), "");
  EXPECT_TRUE(store.asked.empty()) << "asked before a new best";
  EXPECT_EQ(EndGameWith(20), "");
  EXPECT_EQ(EndGameWith(20), "") << "the same record again";
  EXPECT_EQ(EndGameWith(35), "");
  EXPECT_EQ(store.asked, (std::vector<std::uint32_t>{20, 35}));
}

// Neither a store without a place of its own nor one holding a score this
// version cannot read is ever asked to keep: what is there stays.
TEST_F(BestScoreWatchTest, AnUnusableStoreIsNeverAskedToKeep) {
  for (const BestScoreStatus status : {BestScoreStatus::kUnavailable, BestScoreStatus::kIgnored}) {
    store = FakeStore{};
    store.reading = {status, 0, "P: why"};
    ASSERT_NE(Start(), "");

    EXPECT_EQ(EndGameWith(10), "") << "a line at a new best";
    FinishBestScore(std::chrono::milliseconds(0));
    EXPECT_TRUE(store.asked.empty());
    StopBestScore();
    ResetGameState();
  }
}

// A busy store (another copy holds its lock) is tried again at each later
// frame without a word, the record waiting, until it keeps it.
TEST_F(BestScoreWatchTest, ABusyStoreIsTriedAgainAtLaterFrames) {
  ASSERT_EQ(Start(), "");
  store.busy = true;

  EXPECT_EQ(EndGameWith(20), "");
  EXPECT_EQ(EndGameWith(20), "");
  store.busy = false;
  EXPECT_EQ(EndGameWith(20), "");
  EXPECT_EQ(EndGameWith(20), "") << "tried again once kept";
  EXPECT_EQ(store.asked, (std::vector<std::uint32_t>{20, 20, 20}));
}

// An orderly end tries a waiting record for a moment, then gives it up with
// one line; a record that is not waiting is not tried at all.
TEST_F(BestScoreWatchTest, AnOrderlyEndTriesAWaitingRecordForAMomentThenSaysSo) {
  ASSERT_EQ(Start(), "");
  testing::internal::CaptureStderr();
  FinishBestScore(std::chrono::milliseconds(0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(store.asked.empty());

  store.busy = true;
  EXPECT_EQ(EndGameWith(20), "");
  testing::internal::CaptureStderr();
  FinishBestScore(std::chrono::milliseconds(30));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "grindo-molax: cannot keep the best score: where.lock: held for more than 30 ms; 20 "
            "is not kept\n");
  EXPECT_GT(store.asked.size(), 2u) << "not tried again while it waited";
  const size_t tries = store.asked.size();
  FinishBestScore(std::chrono::milliseconds(30));
  EXPECT_EQ(store.asked.size(), tries) << "a record given up tried again";
}

// The first refusal is said, later ones not; each new best is tried again.
TEST_F(BestScoreWatchTest, AFailedKeepIsSaidOnceAndTheNextNewBestIsTriedAgain) {
  ASSERT_EQ(Start(), "");
  store.keeps = false;
  store.problem = "where: refused";

  EXPECT_EQ(EndGameWith(20), "grindo-molax: cannot keep the best score: where: refused\n");
  EXPECT_EQ(gameState.record, 20u) << "the title shows the new best all the same";
  EXPECT_EQ(EndGameWith(20), "") << "the same record tried again";
  EXPECT_EQ(EndGameWith(30), "") << "said a second time";
  store.keeps = true;
  EXPECT_EQ(EndGameWith(40), "");
  store.keeps = false;
  EXPECT_EQ(EndGameWith(50), "") << "said again after a success";
  EXPECT_EQ(store.asked, (std::vector<std::uint32_t>{20, 30, 40, 50}));
}

}  // namespace

}  // namespace grindo
