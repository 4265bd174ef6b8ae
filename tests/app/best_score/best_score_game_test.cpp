#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/best_score/best_score_file.h"
#include "app/best_score/best_score_format.h"
#include "app/best_score/best_score_local.h"
#include "app/demo/script_keys.h"
#include "app/options/options.h"
#include "game/game_state.h"
#include "platform/headless/headless_local_store.h"
#include "platform/headless/headless_window.h"
#include "tests/app/headless_game.h"
#include "tests/app/headless_state.h"
#include "tests/scratch_folder.h"
#include "video/display.h"

namespace grindo {

// The kept best score through the whole program on the headless twin: a
// game played to its end from the keyboard keeps its score in the frame in
// which the title screen raises the record, the next run starts from it, the
// rules run the same frames with it or without it, and a demo played with
// --play neither reads nor writes it.
namespace {

class BestScoreGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kSpriteFiles.front())) {
      GTEST_SKIP() << "the data files are not built in " << std::filesystem::current_path();
    }
    options = Options();
    game.keptRecord = &store;
  }
  void TearDown() override {
    options = Options();
    ResetHeadlessState();
  }

  // Runs the program with the keyboard playing the frame lines of the game
  // to game over, then Escape; `kept` gets the record file's text as each
  // frame ends its drawing (before the program keeps a new best; keptText
  // reads it) and
  // `records` the game's record then.
  void PlayTheGameOver() {
    const std::vector<std::string> lines = FrameLines(GRINDO_GAME_OVER_SCRIPT);
    ASSERT_GT(lines.size(), 900u);
    kept.clear();
    records.clear();
    game.afterFrame = [&](long long frame) {
      kept.push_back(keptText());
      records.push_back(gameState.record);
      const size_t next = static_cast<size_t>(frame) + 1;
      if (next >= lines.size()) {
        platform::headless::QueueKeyDown(platform::kKeyEscape);
        return;
      }
      for (const char letter : lines[next]) {
        for (const ScriptKey& key : kScriptKeys) {
          if (key.letter == letter) {
            platform::headless::QueueKeyDown(key.key);
          }
        }
      }
    };
    ASSERT_TRUE(game.Run());
    ASSERT_EQ(game.exitCode, 0);
  }

  // After PlayTheGameOver: `score` was kept in the frame after the title
  // frame that raised the record, not before.
  void ExpectKeptRightAfterTheRaise(std::uint32_t score) {
    size_t raised = 0;
    while (raised < records.size() && records[raised] == 0) {
      ++raised;
    }
    ASSERT_LT(raised + 1, records.size());
    EXPECT_EQ(kept[raised], "") << "kept before the title frame that raised the record";
    EXPECT_EQ(kept[raised + 1], BestScoreText(score)) << "not kept right after that frame";
  }

  ScratchFolder folder;
  std::string path = folder.Path("state/grindo-molax/record");
  BestScoreFile store{path};
  std::function<std::string()> keptText = [this] { return ReadWhole(path); };
  HeadlessGame game;
  std::vector<std::string> kept;
  std::vector<std::uint32_t> records;
};

TEST_F(BestScoreGameTest, AGameOverKeepsItsScoreAtOnceAndTheNextRunStartsFromIt) {
  PlayTheGameOver();
  const std::vector<std::string> without = game.trace;
  ASSERT_EQ(records.back(), 19u) << "the fixture's game ends with 19 points";
  EXPECT_EQ(kept.back(), "") << "nothing kept without the option";

  options.keepRecord = true;
  PlayTheGameOver();
  EXPECT_EQ(game.trace, without) << "the rules run the same frames";
  ASSERT_NO_FATAL_FAILURE(ExpectKeptRightAfterTheRaise(19));
  EXPECT_EQ(ReadWhole(path), BestScoreText(19));

  PlayTheGameOver();
  EXPECT_EQ(records.front(), 19u) << "the next run's title shows the kept best score";
  EXPECT_EQ(ReadWhole(path), BestScoreText(19));
}

TEST_F(BestScoreGameTest, ADemoPlayedNeitherReadsNorWritesIt) {
  options.keepRecord = true;
  options.playFile = GRINDO_GAME_OVER_SCRIPT;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  folder.Write("state/grindo-molax/record", BestScoreText(5));
  std::string problem;
  const std::vector<std::string> expected = ReplayTrace(options.playFile, problem);
  ASSERT_EQ(problem, "");
  game.afterFrame = [&](long long frame) {
    if (frame + 1 == static_cast<long long>(expected.size())) {
      platform::headless::QueueKeyDown(platform::kKeyEscape);
    }
  };

  ASSERT_TRUE(game.Run());

  EXPECT_EQ(game.trace, expected);
  EXPECT_EQ(ReadWhole(path), BestScoreText(5));
  EXPECT_FALSE(std::filesystem::exists(path + ".lock")) << "the store was used";
}

// The browser build's store on the headless twin's local store: the same
// game keeps its score under the key in the same frame, and the next run
// starts from it.
TEST_F(BestScoreGameTest, InTheLocalStoreAGameOverKeepsItsScoreAndTheNextRunStartsFromIt) {
  platform::headless::ClearLocalTexts();
  BestScoreLocalStore local;
  game.keptRecord = &local;
  keptText = [] { return platform::headless::LocalText(kBestScoreLocalKey).value_or(""); };
  options.keepRecord = true;

  PlayTheGameOver();
  ASSERT_EQ(records.back(), 19u);
  ASSERT_NO_FATAL_FAILURE(ExpectKeptRightAfterTheRaise(19));

  PlayTheGameOver();
  EXPECT_EQ(records.front(), 19u) << "the next run's title shows the kept best score";
  EXPECT_FALSE(std::filesystem::exists(path)) << "the file store was used";
  platform::headless::ClearLocalTexts();
}

}  // namespace

}  // namespace grindo
