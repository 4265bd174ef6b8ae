#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/best_score/best_score.h"
#include "app/best_score/best_score_format.h"
#include "app/best_score/best_score_local.h"
#include "app/options/options.h"
#include "game/game_state.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_local_store.h"
#include "tests/app/best_score/best_score_steps.h"

namespace grindo {

// The page's kept best score over the headless twin's local store: what
// may lie under its key, its writes and their refusals, through the watch
// as main starts it.
namespace {

namespace headless = platform::headless;

const std::string kSaidFor = "grindo-molax: ignoring the kept best score: local storage key " +
                             std::string(kBestScoreLocalKey) + ": ";
const std::string kCannotKeep = "grindo-molax: cannot keep the best score: local storage key " +
                                std::string(kBestScoreLocalKey) + ": ";

class BestScoreLocalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    StopBestScore();
    headless::ClearLocalTexts();
    headless::ResetFaults();
    options = Options{};
    options.keepRecord = true;
  }
  void TearDown() override {
    StopBestScore();
    ResetGameState();
    headless::ClearLocalTexts();
    headless::ResetFaults();
    headless::SetCallRecording(false);
    headless::ClearCallLog();
    options = Options{};
  }

  static std::string Start(BestScoreStore& store) { return test::StartBestScoreSaying(store); }
  static std::string EndGameWith(std::uint32_t score) { return test::EndGameWith(score); }

  static std::optional<std::string> Kept() { return headless::LocalText(kBestScoreLocalKey); }

  BestScoreLocalStore store;
};

// What lies under the key is read by the typed suite of the file and local stores
// (best_score_store_test.cpp); a storage that refuses to be read is the
// browser's own.
TEST_F(BestScoreLocalTest, AStorageThatRefusesToBeReadIsIgnored) {
  headless::SetLocalText(kBestScoreLocalKey, BestScoreText(9));
  headless::FailCall("ReadLocalText");

  const std::string said = Start(store);

  EXPECT_EQ(gameState.record, 0u);
  EXPECT_EQ(said, kSaidFor +
                      "refused by the test; it stays as it is and no new best is kept (clear the "
                      "site's data to start afresh)\n");
  EXPECT_EQ(Kept(), BestScoreText(9)) << "reading changed what is kept";
}

TEST_F(BestScoreLocalTest, AFailingWriteSaysOneLineOnceAndTheGameGoesOn) {
  headless::SetLocalText(kBestScoreLocalKey, BestScoreText(10));
  Start(store);
  headless::FailAlways("ReplaceLocalText");

  EXPECT_EQ(EndGameWith(20), kCannotKeep + "refused by the test\n");
  EXPECT_EQ(gameState.record, 20u) << "the title shows the new best all the same";
  EXPECT_EQ(EndGameWith(30), "") << "said a second time";
  EXPECT_EQ(Kept(), BestScoreText(10)) << "a refused write changed what is kept";

  headless::ResetFaults();
  EXPECT_EQ(EndGameWith(40), "");
  EXPECT_EQ(Kept(), BestScoreText(40)) << "the next new best is tried again";
}

}  // namespace

}  // namespace grindo
