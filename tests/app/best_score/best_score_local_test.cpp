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

// The browser build's kept record over the headless twin's local store: what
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

TEST_F(BestScoreLocalTest, ATableOfWhatLiesUnderTheKey) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: nothing under the key
    bool readRefused;
    std::uint32_t record;
    std::string what;  // the line's end; empty: nothing said
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt, false, 0, ""},
      {"good", BestScoreText(12345), false, 12345, ""},
      {"good, the largest score", BestScoreText(4294967295u), false, 4294967295u, ""},
      {"empty", "", false, 0, "it is empty"},
      {"garbage", "\x89PNG\r\n\x1a\n\x01\x02", false, 0,
       "the first line is not 'grindo-molax record 1'"},
      {"wrong version", "grindo-molax record 2\n10\n", false, 0, "it is of another version than 1"},
      {"negative", "grindo-molax record 1\n-5\n", false, 0, "the score is negative"},
      {"not a number", "grindo-molax record 1\n12a\n", false, 0, "the score is not a whole number"},
      {"overflow", "grindo-molax record 1\n4294967296\n", false, 0,
       "the score is larger than 4294967295"},
      {"too large", BestScoreText(7) + std::string(kBestScoreMaxBytes, '\n'), false, 0,
       "it is larger than 4096 bytes"},
      {"the storage refuses to be read", BestScoreText(9), true, 0, "refused by the test"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::ClearLocalTexts();
    headless::ResetFaults();
    if (c.text) {
      headless::SetLocalText(kBestScoreLocalKey, *c.text);
    }
    if (c.readRefused) {
      headless::FailCall("ReadLocalText");
    }
    ResetGameState();

    const std::string said = Start(store);

    EXPECT_EQ(gameState.record, c.record);
    EXPECT_EQ(said, c.what.empty() ? "" : kSaidFor + c.what + "\n");
    EXPECT_EQ(Kept(), c.text) << "reading changed what is kept";
    StopBestScore();
  }
}

TEST_F(BestScoreLocalTest, NothingIsReadOrWrittenUnlessAskedForNorWhileADemoPlays) {
  headless::SetLocalText(kBestScoreLocalKey, BestScoreText(50));
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "a demo plays" : "without the option");
    options = Options{};
    options.keepRecord = demo;
    options.playFile = demo ? "demo.script" : "";
    ResetGameState();
    headless::ClearCallLog();
    headless::SetCallRecording(true);

    EXPECT_EQ(Start(store), "");
    EXPECT_EQ(gameState.record, 0u);
    EXPECT_EQ(EndGameWith(80), "");

    headless::SetCallRecording(false);
    EXPECT_TRUE(headless::CallLog().empty());
    EXPECT_EQ(Kept(), BestScoreText(50));
    StopBestScore();
  }
}

TEST_F(BestScoreLocalTest, ANewBestIsKeptAtOnceAndAnIgnoredTextStaysUntilThen) {
  headless::SetLocalText(kBestScoreLocalKey, "grindo-molax record 1\n-5\n");
  Start(store);
  EXPECT_EQ(EndGameWith(0), "");
  EXPECT_EQ(Kept(), "grindo-molax record 1\n-5\n");

  EXPECT_EQ(EndGameWith(30), "");
  EXPECT_EQ(Kept(), BestScoreText(30));
  EXPECT_EQ(EndGameWith(20), "");
  EXPECT_EQ(Kept(), BestScoreText(30)) << "a lower score replaced the best";
}

TEST_F(BestScoreLocalTest, AHigherScoreKeptMeanwhileByAnotherTabStays) {
  Start(store);
  headless::SetLocalText(kBestScoreLocalKey, BestScoreText(500));
  EXPECT_EQ(EndGameWith(40), "");
  EXPECT_EQ(Kept(), BestScoreText(500));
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
