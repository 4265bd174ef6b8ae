#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/best_score/best_score.h"
#include "app/best_score/best_score_file.h"
#include "app/best_score/best_score_format.h"
#include "app/best_score/best_score_local.h"
#include "app/options/options.h"
#include "game/game_state.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_local_store.h"
#include "tests/app/best_score/best_score_steps.h"
#include "tests/scratch_folder.h"

namespace grindo {

// What every store of the kept best score must do alike, run for the file
// and for local storage (over the headless twin's): the texts that may lie
// where it is kept, nothing touched unless asked for, a new best kept at
// once and only then, a higher score kept meanwhile by another copy left.
namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;

// The file store in a scratch folder, at its place under the state folder.
class FileSide {
 public:
  BestScoreStore& store() { return store_; }
  void Put(const std::string& text) {
    fs::create_directories(fs::path(path_).parent_path());
    std::ofstream(path_, std::ios::binary) << text;
  }
  std::optional<std::string> Kept() const {
    return fs::exists(path_) ? std::optional(ReadWhole(path_)) : std::nullopt;
  }
  // Where the lines about it say it is.
  std::string Where() const { return path_; }
  static std::string Afresh() {
    return "it stays as it is and no new best is kept (remove the file to start afresh)";
  }
  // Everything in the scratch folder, each file with its text.
  std::string Snapshot() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder_.path())) {
      names.push_back(entry.path().string() + " " +
                      (entry.is_regular_file() ? ReadWhole(entry.path().string()) : ""));
    }
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) {
      joined += name + "\n";
    }
    return joined;
  }
  void WatchAccess() {}
  // Whether anything but the kept file was made.
  bool Untouched() const {
    return fs::exists(path_) && std::distance(fs::directory_iterator(fs::path(path_).parent_path()),
                                              fs::directory_iterator()) == 1;
  }

 private:
  ScratchFolder folder_;
  std::string path_ = folder_.Path("state/grindo-molax/record");
  BestScoreFile store_{path_};
};

// The local store over the headless twin's, cleared before and after.
class LocalSide {
 public:
  LocalSide() { Clear(); }
  ~LocalSide() { Clear(); }
  BestScoreStore& store() { return store_; }
  void Put(const std::string& text) { headless::SetLocalText(kBestScoreLocalKey, text); }
  std::optional<std::string> Kept() const { return headless::LocalText(kBestScoreLocalKey); }
  std::string Where() const { return "local storage key " + std::string(kBestScoreLocalKey); }
  static std::string Afresh() {
    return "it stays as it is and no new best is kept (clear the site's data to start afresh)";
  }
  std::string Snapshot() const { return Kept().value_or("(nothing)"); }
  void WatchAccess() {
    headless::ClearCallLog();
    headless::SetCallRecording(true);
  }
  bool Untouched() const { return headless::CallLog().empty(); }

 private:
  static void Clear() {
    headless::ClearLocalTexts();
    headless::ResetFaults();
    headless::SetCallRecording(false);
    headless::ClearCallLog();
  }
  BestScoreLocalStore store_;
};

template <typename Side>
class BestScoreStoreTest : public test::BestScoreWatchFixture {
 protected:
  std::string Start() { return test::StartBestScoreSaying(side.store()); }
  static std::string EndGameWith(std::uint32_t score) { return test::EndGameWith(score); }

  Side side;
};

using Stores = ::testing::Types<FileSide, LocalSide>;
TYPED_TEST_SUITE(BestScoreStoreTest, Stores);

std::string Kept(std::uint32_t score) {
  return BestScoreText(score);
}

struct TextCase {
  const char* name;
  std::optional<std::string> text;  // none: nothing kept
  std::uint32_t record;             // the record the game starts with
  std::string what;                 // what is wrong, after the place; empty: nothing said
};

const std::vector<TextCase> kTextCases = {
    {"missing", std::nullopt, 0, ""},
    {"good", Kept(12345), 12345, ""},
    {"good, without the last end of line", "grindo-molax record 1\n777", 777, ""},
    {"zero", Kept(0), 0, ""},
    {"the largest score", Kept(4294967295u), 4294967295u, ""},
    {"empty", "", 0, "it is empty"},
    {"garbage",
     std::string("\x7f"
                 "ELF\x02\x01\0\0\xff\n12\n",
                 14),
     0, "the first line is not 'grindo-molax record 1'"},
    {"other garbage", "\x89PNG\r\n\x1a\n\x01\x02", 0,
     "the first line is not 'grindo-molax record 1'"},
    {"huge", Kept(5) + std::string(5000, ' '), 0, "it is larger than 4096 bytes"},
    {"too large by its lines", Kept(7) + std::string(kBestScoreMaxBytes, '\n'), 0,
     "it is larger than 4096 bytes"},
    {"negative", "grindo-molax record 1\n-5\n", 0, "the score is negative"},
    {"overflow", "grindo-molax record 1\n4294967296\n", 0, "the score is larger than 4294967295"},
    {"far beyond", "grindo-molax record 1\n" + std::string(100, '9') + "\n", 0,
     "the score is larger than 4294967295"},
    {"not a number", "grindo-molax record 1\n12ab\n", 0, "the score is not a whole number"},
    {"not a number either", "grindo-molax record 1\n12a\n", 0, "the score is not a whole number"},
    {"a signed number", "grindo-molax record 1\n+12\n", 0, "the score is not a whole number"},
    {"no score", "grindo-molax record 1\n\n", 0, "the score is not a whole number"},
    {"no score line", "grindo-molax record 1\n", 0, "it holds no score line"},
    {"another line", Kept(5) + "6\n", 0, "it holds more than two lines"},
    {"wrong version", "grindo-molax record 2\n5\n", 0, "it is of another version than 1"},
    {"a later version", "grindo-molax record 17\n99999\n", 0, "it is of another version than 1"},
    // Written by an editor of another system: the same text.
    {"CR LF line ends", "grindo-molax record 1\r\n4321\r\n", 4321, ""},
    {"CR LF, without the last end of line", "grindo-molax record 1\r\n4321", 4321, ""},
    {"a lone CR in the score", "grindo-molax record 1\n43\r21\n", 0,
     "the score is not a whole number"},
    {"a CR ending the score line alone", "grindo-molax record 1\n4321\r", 0,
     "the score is not a whole number"},
    {"no version", "grindo-molax record\n5\n", 0, "the first line is not 'grindo-molax record 1'"},
};

// Every text where the score is kept: the record the game starts with, the
// one line said, and nothing made or changed by reading it.
TYPED_TEST(BestScoreStoreTest, ATableOfKeptTexts) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.name);
    TypeParam side;
    if (c.text) {
      side.Put(*c.text);
    }
    const std::string before = side.Snapshot();
    ResetGameState();

    const std::string said = test::StartBestScoreSaying(side.store());

    EXPECT_EQ(gameState.record, c.record);
    EXPECT_EQ(said, c.what.empty() ? ""
                                   : "grindo-molax: ignoring the kept best score: " + side.Where() +
                                         ": " + c.what + "; " + side.Afresh() + "\n");
    EXPECT_EQ(side.Snapshot(), before) << "reading changed what is kept";
    EXPECT_EQ(side.Kept(), c.text);
    StopBestScore();
  }
}

TYPED_TEST(BestScoreStoreTest, NothingIsReadOrWrittenUnlessAskedForNorWhileADemoPlays) {
  struct Case {
    const char* name;
    bool keepRecord;
    const char* playFile;
  };
  for (const Case c : {Case{"no option", false, ""}, Case{"a demo", true, "demo.script"}}) {
    SCOPED_TRACE(c.name);
    TypeParam side;
    side.Put(Kept(300));
    options.keepRecord = c.keepRecord;
    options.playFile = c.playFile;
    ResetGameState();
    side.WatchAccess();

    EXPECT_EQ(test::StartBestScoreSaying(side.store()), "");
    EXPECT_EQ(gameState.record, 0u);
    EXPECT_EQ(this->EndGameWith(400), "");

    EXPECT_TRUE(side.Untouched());
    EXPECT_EQ(side.Kept(), Kept(300));
    StopBestScore();
  }
}

// A text this version cannot read (a later version's, a player's own) is
// never replaced: not at a new best, not at the end, whatever score beats
// it. Only a text this version read is.
TYPED_TEST(BestScoreStoreTest, ATextThisVersionCannotReadIsNeverReplaced) {
  for (const char* text : {"grindo-molax record 2\n99999\n", "grindo-molax record 1\n-5\n"}) {
    SCOPED_TRACE(text);
    TypeParam side;
    side.Put(text);
    ResetGameState();
    ASSERT_NE(test::StartBestScoreSaying(side.store()), "");

    EXPECT_EQ(this->EndGameWith(113), "") << "a line at a new best";
    EXPECT_EQ(this->EndGameWith(100000), "");
    FinishBestScore(std::chrono::milliseconds(0));
    EXPECT_EQ(side.Kept(), text);
    EXPECT_EQ(gameState.record, 100000u) << "the title shows the new best all the same";
    StopBestScore();
  }
}

// One that another copy (another tab) leaves meanwhile is left too: the
// store refuses to replace it, naming it.
TYPED_TEST(BestScoreStoreTest, ATextLeftMeanwhileThatCannotBeReadIsLeftToo) {
  ASSERT_EQ(this->Start(), "");
  this->side.Put("grindo-molax record 2\n5\n");
  EXPECT_EQ(this->EndGameWith(30),
            "grindo-molax: cannot keep the best score: " + this->side.Where() +
                ": it is of another version than 1; " + this->side.Afresh() + "\n");
  EXPECT_EQ(this->side.Kept(), "grindo-molax record 2\n5\n");
}

// A text this version read is replaced by a new best, exactly by its own
// text (CR LF ends and all replaced), and never by a lower one.
TYPED_TEST(BestScoreStoreTest, AReadTextIsReplacedByANewBestOnly) {
  this->side.Put("grindo-molax record 1\r\n3\r\n");
  ASSERT_EQ(this->Start(), "");
  ASSERT_EQ(gameState.record, 3u);

  EXPECT_EQ(this->EndGameWith(3), "");
  EXPECT_EQ(this->side.Kept(), "grindo-molax record 1\r\n3\r\n");
  EXPECT_EQ(this->EndGameWith(30), "");
  EXPECT_EQ(this->side.Kept(), "grindo-molax record 1\n30\n");
  EXPECT_EQ(this->EndGameWith(20), "");
  EXPECT_EQ(this->side.Kept(), Kept(30)) << "a lower score replaced the best";
}

// Another copy of the game (another tab of the page) keeps a higher score
// meanwhile: it stays, and the game's own record is its own.
TYPED_TEST(BestScoreStoreTest, AHigherScoreKeptMeanwhileByAnotherCopyStays) {
  ASSERT_EQ(this->Start(), "");
  this->side.Put(Kept(500));
  EXPECT_EQ(this->EndGameWith(40), "");
  EXPECT_EQ(this->side.Kept(), Kept(500));
  StopBestScore();
  ResetGameState();

  ASSERT_EQ(this->Start(), "");
  ASSERT_EQ(gameState.record, 500u);
  this->side.Put(Kept(900));
  EXPECT_EQ(this->EndGameWith(600), "");
  EXPECT_EQ(this->side.Kept(), Kept(900));
  EXPECT_EQ(gameState.record, 600u);

  this->side.Put(Kept(650));
  EXPECT_EQ(this->EndGameWith(700), "");
  EXPECT_EQ(this->side.Kept(), Kept(700));
}

}  // namespace

}  // namespace grindo
