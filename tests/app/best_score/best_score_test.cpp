#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/best_score/best_score.h"
#include "app/best_score/best_score_file.h"
#include "app/best_score/best_score_format.h"
#include "app/options/options.h"
#include "app/options/xdg_paths.h"
#include "game/game_state.h"
#include "tests/app/best_score/best_score_steps.h"
#include "tests/platform/file/fifo.h"
#include "tests/scratch_folder.h"

namespace grindo {

namespace {

namespace fs = std::filesystem;

std::string Kept(std::uint32_t score) {
  return BestScoreText(score);
}

// The watch over a store, as main starts it, with its standard error.
class BestScoreTest : public ::testing::Test {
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

  static std::string Start(BestScoreStore& store) { return test::StartBestScoreSaying(store); }
  static std::string EndGameWith(std::uint32_t score) { return test::EndGameWith(score); }

  ScratchFolder folder;
  std::string path = folder.Path("state/grindo-molax/record");
};

TEST(BestScoreFormatTest, TheTextHoldsAVersionLineAndTheScore) {
  EXPECT_EQ(BestScoreText(12345), "grindo-molax record 1\n12345\n");
  for (const std::uint32_t score : {0u, 7u, 100000u, 4294967295u}) {
    std::uint32_t read = 1;
    std::string problem;
    EXPECT_TRUE(ParseBestScoreText(BestScoreText(score), read, problem)) << problem;
    EXPECT_EQ(read, score);
  }
}

TEST(BestScoreFormatTest, PathFromXdgStateHomeThenHome) {
  struct PathCase {
    const char* xdg;
    const char* home;
    const char* path;
  };
  const PathCase cases[] = {
      {"/x", "/h", "/x/grindo-molax/record"},
      {"/x", nullptr, "/x/grindo-molax/record"},
      {nullptr, "/h", "/h/.local/state/grindo-molax/record"},
      {"", "/h", "/h/.local/state/grindo-molax/record"},
      {"state", "/h", "/h/.local/state/grindo-molax/record"},  // relative: as unset
      {nullptr, nullptr, ""},
      {"state", "h", ""},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(BestScorePath(c.xdg, c.home), c.path);
  }
}

// What lies where the record is kept.
enum class Kind { Missing, Text, Folder, Fifo };

struct ReadCase {
  const char* name;
  Kind kind;
  std::string text;
  std::uint32_t record;  // the record the game starts with
  std::string what;      // what is wrong, after the path; empty: no message
};

const std::vector<ReadCase> kReadCases = {
    {"missing", Kind::Missing, "", 0, ""},
    {"good", Kind::Text, Kept(12345), 12345, ""},
    {"good, without the last end of line", Kind::Text, "grindo-molax record 1\n777", 777, ""},
    {"good, after a byte-order mark", Kind::Text, "\xEF\xBB\xBF" + Kept(321), 321, ""},
    {"zero", Kind::Text, Kept(0), 0, ""},
    {"the largest score", Kind::Text, Kept(4294967295u), 4294967295u, ""},
    {"empty", Kind::Text, "", 0, "it is empty"},
    {"garbage", Kind::Text,
     std::string("\x7f"
                 "ELF\x02\x01\0\0\xff\n12\n",
                 14),
     0, "the first line is not 'grindo-molax record 1'"},
    {"huge", Kind::Text, Kept(5) + std::string(5000, ' '), 0, "it is larger than 4096 bytes"},
    {"negative", Kind::Text, "grindo-molax record 1\n-5\n", 0, "the score is negative"},
    {"overflow", Kind::Text, "grindo-molax record 1\n4294967296\n", 0,
     "the score is larger than 4294967295"},
    {"far beyond", Kind::Text, "grindo-molax record 1\n" + std::string(100, '9') + "\n", 0,
     "the score is larger than 4294967295"},
    {"not a number", Kind::Text, "grindo-molax record 1\n12ab\n", 0,
     "the score is not a whole number"},
    {"a signed number", Kind::Text, "grindo-molax record 1\n+12\n", 0,
     "the score is not a whole number"},
    {"no score", Kind::Text, "grindo-molax record 1\n\n", 0, "the score is not a whole number"},
    {"no score line", Kind::Text, "grindo-molax record 1\n", 0, "it holds no score line"},
    {"another line", Kind::Text, Kept(5) + "6\n", 0, "it holds more than two lines"},
    {"wrong version", Kind::Text, "grindo-molax record 2\n5\n", 0,
     "it is of another version than 1"},
    {"no version", Kind::Text, "grindo-molax record\n5\n", 0,
     "the first line is not 'grindo-molax record 1'"},
    {"a folder", Kind::Folder, "", 0, "not a regular file"},
    {"a FIFO", Kind::Fifo, "", 0, "not a regular file"},
};

void Place(const ReadCase& c, const std::string& at) {
  fs::create_directories(fs::path(at).parent_path());
  switch (c.kind) {
    case Kind::Missing:
      break;
    case Kind::Text:
      std::ofstream(at, std::ios::binary) << c.text;
      break;
    case Kind::Folder:
      fs::create_directory(at);
      break;
    case Kind::Fifo:
      ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
      break;
  }
}

std::vector<std::string> NamesIn(const std::string& at) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(at)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Listing(const std::string& root) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    names.push_back(entry.path().string() + " " +
                    (entry.is_regular_file() ? ReadWhole(entry.path().string()) : ""));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The line names the file as a terminal may show it: a folder's name can
// hold an escape sequence.
TEST_F(BestScoreTest, ThePathInTheLineIsShownEscaped) {
  const std::string odd = folder.Path("st\x1b[2Jate/record");
  fs::create_directories(fs::path(odd).parent_path());
  std::ofstream(odd, std::ios::binary) << "garbage\n";
  BestScoreFile store(odd);

  const std::string said = Start(store);

  EXPECT_EQ(said, "grindo-molax: ignoring the kept best score: " + folder.Path("st\\x1b[2Jate") +
                      "/record: the first line is not 'grindo-molax record 1'\n");
}

// Every kind of file in the best score's place, itself and behind a symbolic
// link: the record the game starts with, the one line said, and nothing
// made or changed. The texts themselves, in the file's place, are read by
// the typed suite of the file and local stores (best_score_store_test.cpp).
TEST_F(BestScoreTest, ATableOfFileContents) {
  alarm(30);  // a FIFO opened the ordinary way would wait for ever
  for (const bool linked : {false, true}) {
    for (const ReadCase& c : kReadCases) {
      if (!linked && (c.kind == Kind::Text || c.kind == Kind::Missing)) {
        continue;
      }
      SCOPED_TRACE(std::string(c.name) + (linked ? ", behind a symbolic link" : ""));
      fs::remove_all(folder.Path("state"));
      fs::remove_all(folder.Path("elsewhere"));
      fs::create_directories(fs::path(path).parent_path());
      if (linked) {
        Place(c, folder.Path("elsewhere/target"));
        fs::create_symlink(folder.Path("elsewhere/target"), path);
      } else {
        Place(c, path);
      }
      const std::vector<std::string> before = Listing(folder.path());
      ResetGameState();
      BestScoreFile store(path);

      const std::string said = Start(store);

      EXPECT_EQ(gameState.record, c.record);
      EXPECT_EQ(said, c.what.empty() ? ""
                                     : "grindo-molax: ignoring the kept best score: " + path +
                                           ": " + c.what + "\n");
      EXPECT_EQ(Listing(folder.path()), before);
      StopBestScore();
    }
  }
  alarm(0);
}

TEST_F(BestScoreTest, ANewBestIsWrittenAtOnceAndOnlyThen) {
  BestScoreFile store(path);
  ASSERT_EQ(Start(store), "");

  EXPECT_EQ(EndGameWith(0), "");
  EXPECT_FALSE(fs::exists(fs::path(path).parent_path())) << "made before a new best";
  EXPECT_EQ(EndGameWith(40), "");
  EXPECT_EQ(ReadWhole(path), Kept(40));
  // The folders made for it are the player's own.
  for (const char* made : {"state", "state/grindo-molax"}) {
    EXPECT_EQ(fs::status(folder.Path(made)).permissions(), fs::perms::owner_all) << made;
  }
  EXPECT_EQ(NamesIn(fs::path(path).parent_path().string()),
            (std::vector<std::string>{"record", "record.lock"}));

  // Further title frames and lower games write nothing.
  folder.Write("state/grindo-molax/record", Kept(41));
  EXPECT_EQ(EndGameWith(40), "");
  EXPECT_EQ(EndGameWith(12), "");
  EXPECT_EQ(ReadWhole(path), Kept(41));
  EXPECT_EQ(EndGameWith(50), "");
  EXPECT_EQ(ReadWhole(path), Kept(50));
}

TEST_F(BestScoreTest, ASymbolicLinkIsFollowedAndStaysALink) {
  fs::create_directories(fs::path(path).parent_path());
  fs::create_directories(folder.Path("dotfiles"));
  const std::string target = folder.Write("dotfiles/best", Kept(5));
  fs::create_symlink(target, path);
  BestScoreFile store(path);
  ASSERT_EQ(Start(store), "");

  EXPECT_EQ(EndGameWith(8), "");
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(ReadWhole(target), Kept(8));
  EXPECT_EQ(NamesIn(folder.Path("dotfiles")), std::vector<std::string>{"best"});
}

// What stops a write, made in the record's place: the old file (or what
// stands there) is left as it was, the first failure says one line, later
// ones nothing, and the game goes on.
TEST_F(BestScoreTest, AFailedWriteLeavesTheOldFileAndSaysOneLineOnce) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    std::string said;  // after "cannot keep the best score: "
    bool needsNonRoot;
  };
  const Case cases[] = {
      {"a folder in the file's place",
       [](const std::string& at) { fs::create_directories(at + "/inside"); },
       "@PATH@: cannot put the new file in place: Is a directory", false},
      {"a file in the folder's place",
       [](const std::string& at) {
         fs::create_directories(fs::path(at).parent_path().parent_path());
         std::ofstream(fs::path(at).parent_path(), std::ios::binary) << Kept(70);
       },
       "@PATH@: cannot make the folder @FOLDER@: Not a directory", false},
      {"a folder that takes no new file",
       [](const std::string& at) {
         fs::create_directories(fs::path(at).parent_path());
         std::ofstream(at, std::ios::binary) << Kept(70);
         fs::permissions(fs::path(at).parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
       },
       "@PATH@: cannot open the lock file: Permission denied", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && geteuid() == 0) {
      continue;  // permissions do not stop root
    }
    fs::remove_all(folder.Path("state"));
    c.make(path);
    StopBestScore();
    ResetGameState();
    BestScoreFile store(path);
    Start(store);
    const std::vector<std::string> before = Listing(folder.path());

    std::string said = "grindo-molax: cannot keep the best score: " + c.said + "\n";
    said.replace(said.find("@PATH@"), 6, path);
    if (said.find("@FOLDER@") != std::string::npos) {
      said.replace(said.find("@FOLDER@"), 8, fs::path(path).parent_path().string());
    }
    EXPECT_EQ(EndGameWith(80), said);
    EXPECT_EQ(EndGameWith(90), "");
    std::vector<std::string> after = Listing(folder.path());
    std::erase(after, path + ".lock ");  // the lock file may be made
    EXPECT_EQ(after, before);
    std::error_code ignored;
    fs::permissions(fs::path(path).parent_path(), fs::perms::owner_all, fs::perm_options::add,
                    ignored);
  }
}

TEST_F(BestScoreTest, NoPlaceToKeepItSaysSoOnceAndKeepsNothing) {
  BestScoreFile store("");
  EXPECT_EQ(Start(store),
            "grindo-molax: cannot keep the best score: neither XDG_STATE_HOME nor HOME is an "
            "absolute path\n");
  EXPECT_EQ(EndGameWith(10), "");
}

// A full disk, played by a file size limit (which stops root too): the new
// file cannot be written whole, so the old one stays and no new one is left.
TEST_F(BestScoreTest, AFullDiskLeavesTheOldFile) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << Kept(300);
  BestScoreFile store(path);
  std::string problem;

  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit oldLimit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit limit = oldLimit;
  limit.rlim_cur = 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const bool kept = store.KeepHigher(1000000, problem);
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(kept);
  EXPECT_EQ(problem, path + ": cannot write the new file: File too large");
  EXPECT_EQ(ReadWhole(path), Kept(300));
  EXPECT_EQ(NamesIn(fs::path(path).parent_path().string()),
            (std::vector<std::string>{"record", "record.lock"}));
}

void KillThisProcess() {
  std::raise(SIGKILL);
}

// A kill between the flushed new file and the rename: the old file is
// whole, and the next new best replaces it and the new file left over.
TEST_F(BestScoreTest, AWriteKilledBeforeTheRenameLeavesTheOldFileWhole) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << Kept(300);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    BestScoreFile killed(path, KillThisProcess);
    std::string problem;
    killed.KeepHigher(900, problem);
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  EXPECT_EQ(ReadWhole(path), Kept(300));
  EXPECT_EQ(ReadWhole(path + ".new"), Kept(900));  // flushed whole, never put in place
  BestScoreFile store(path);
  const BestScoreReading reading = store.Load();
  EXPECT_EQ(reading.status, BestScoreStatus::kKept);
  EXPECT_EQ(reading.score, 300u);
  std::string problem;
  EXPECT_TRUE(store.KeepHigher(400, problem)) << problem;
  EXPECT_EQ(ReadWhole(path), Kept(400));
  EXPECT_FALSE(fs::exists(path + ".new"));
}

// Two copies of the game keeping a new best at once. The first stops
// between its flushed new file and the rename, until the second has had
// time to reach the store; whichever order the scores come in, the larger
// one is kept.
int insideWrite = -1;  // the paused copy says it is inside
int goRead = -1;       // and waits for the word to go on

void PauseBeforeRename() {
  const char inside = 'i';
  char go = 0;
  if (write(insideWrite, &inside, 1) != 1 || read(goRead, &go, 1) != 1) {
    _exit(3);
  }
}

pid_t StartCopy(const std::string& path, std::uint32_t score, bool paused) {
  const pid_t child = fork();
  if (child == 0) {
    BestScoreFile store(path, paused ? PauseBeforeRename : nullptr);
    std::string problem;
    _exit(store.KeepHigher(score, problem) ? 0 : 1);
  }
  return child;
}

TEST_F(BestScoreTest, TwoCopiesKeepingAtOnceKeepTheLarger) {
  struct Case {
    std::uint32_t paused;
    std::uint32_t other;
  };
  for (const Case c : {Case{500, 1000}, Case{1000, 500}}) {
    SCOPED_TRACE(std::to_string(c.paused) + " paused, then " + std::to_string(c.other));
    fs::remove_all(folder.Path("state"));
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << Kept(100);
    int inside[2];
    int go[2];
    ASSERT_EQ(pipe(inside), 0);
    ASSERT_EQ(pipe(go), 0);
    insideWrite = inside[1];
    goRead = go[0];

    const pid_t first = StartCopy(path, c.paused, true);
    char word = 0;
    ASSERT_EQ(read(inside[0], &word, 1), 1);
    const pid_t second = StartCopy(path, c.other, false);
    usleep(300000);  // time for the second to reach the store and wait
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int firstStatus = 0;
    int secondStatus = 0;
    ASSERT_EQ(waitpid(first, &firstStatus, 0), first);
    ASSERT_EQ(waitpid(second, &secondStatus, 0), second);
    for (const int fd : {inside[0], inside[1], go[0], go[1]}) {
      close(fd);
    }

    EXPECT_EQ(firstStatus, 0);
    EXPECT_EQ(secondStatus, 0);
    EXPECT_EQ(ReadWhole(path), Kept(1000));
  }
}

}  // namespace

}  // namespace grindo
