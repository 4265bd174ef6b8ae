#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/best_score/best_score.h"
#include "app/best_score/best_score_file.h"
#include "app/best_score/best_score_format.h"
#include "app/options/options.h"
#include "app/options/xdg_paths.h"
#include "game/game_state.h"
#include "platform/file/replace_file.h"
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
class BestScoreTest : public test::BestScoreWatchFixture {
 protected:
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

  EXPECT_EQ(said,
            "grindo-molax: ignoring the kept best score: " + folder.Path("st\\x1b[2Jate") +
                "/record: the first line is not 'grindo-molax record 1'; it stays as it is and no "
                "new best is kept (remove the file to start afresh)\n");
}

// What a game says at start with `store`, then at a new best and at its end:
// the line of a store it refuses is said once, at start.
std::string StartThenEnd(BestScoreStore& store) {
  std::string said = test::StartBestScoreSaying(store);
  said += test::EndGameWith(gameState.record + 1000);
  testing::internal::CaptureStderr();
  FinishBestScore(std::chrono::milliseconds(0));
  return said + testing::internal::GetCapturedStderr();
}

const std::string kCannotKeep = "grindo-molax: cannot keep the best score: ";

// Every kind of file in the best score's place, itself and behind a symbolic
// link: the record the game starts with, the one line said at start, and
// nothing made or changed then or at a new best. A link is never followed,
// not even to read, whatever it leads to (nothing at all, or a good
// record). The texts themselves, in the file's place, are read by the typed
// suite of the file and local stores (best_score_store_test.cpp).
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
      fs::permissions(fs::path(path).parent_path(), fs::perms::owner_all);
      if (linked) {
        Place(c, folder.Path("elsewhere/target"));
        fs::create_symlink(folder.Path("elsewhere/target"), path);
      } else {
        Place(c, path);
      }
      const std::vector<std::string> before = Listing(folder.path());
      ResetGameState();
      BestScoreFile store(path);

      const std::string said = StartThenEnd(store);

      EXPECT_EQ(said, kCannotKeep + path + ": " +
                          (linked ? "a symbolic link, not the game's own file" : c.what) + "\n");
      EXPECT_EQ(Listing(folder.path()), before);
      StopBestScore();
    }
  }
  alarm(0);
}

// The record's companions, its new file and its lock, are the game's own
// files too: a link or anything else in their place is refused at start.
TEST_F(BestScoreTest, ALinkOrAFifoInPlaceOfTheNewFileOrTheLockIsRefusedAtStart) {
  alarm(30);
  for (const char* own : {"record.new", "record.lock"}) {
    for (const bool fifo : {false, true}) {
      SCOPED_TRACE(std::string(own) + (fifo ? " a FIFO" : " a link"));
      fs::remove_all(folder.Path("state"));
      fs::remove_all(folder.Path("elsewhere"));
      fs::create_directories(fs::path(path).parent_path());
      fs::permissions(fs::path(path).parent_path(), fs::perms::owner_all);
      fs::create_directories(folder.Path("elsewhere"));
      const std::string target = folder.Write("elsewhere/target", "not the game's\n");
      std::ofstream(path, std::ios::binary) << Kept(5);
      const std::string at = fs::path(path).parent_path().string() + "/" + own;
      if (fifo) {
        ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
      } else {
        fs::create_symlink(target, at);
      }
      const std::vector<std::string> before = Listing(folder.path());
      ResetGameState();
      BestScoreFile store(path);

      EXPECT_EQ(StartThenEnd(store),
                kCannotKeep + at + ": " +
                    (fifo ? "not a regular file" : "a symbolic link, not the game's own file") +
                    "\n");
      EXPECT_EQ(gameState.record, 1000u);
      EXPECT_EQ(Listing(folder.path()), before);
      StopBestScore();
    }
  }
  alarm(0);
}

// The state folder must be the player's own, as OpenSSH asks of ~/.ssh: a
// folder itself, not a link to one, nobody else's and writable by nobody
// else. Refused at start with one line; nothing made or changed.
TEST_F(BestScoreTest, AFolderThatIsNotThePlayersOwnIsRefusedAtStart) {
  const std::string state = fs::path(path).parent_path().string();
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string what;
    bool needsRoot;
  };
  const Case cases[] = {
      {"a file in its place", [&] { std::ofstream(state, std::ios::binary) << Kept(70); },
       "not a folder", false},
      {"a link to a folder",
       [&] {
         fs::create_directories(folder.Path("elsewhere"));
         folder.Write("elsewhere/record", Kept(70));
         fs::create_symlink(folder.Path("elsewhere"), state);
       },
       "the folder is a symbolic link", false},
      {"writable by its group",
       [&] {
         fs::create_directories(state);
         fs::permissions(state, fs::perms::owner_all | fs::perms::group_all);
       },
       "others may write in the folder (chmod go-w it)", false},
      {"writable by all",
       [&] {
         fs::create_directories(state);
         fs::permissions(state,
                         fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec);
       },
       "others may write in the folder (chmod go-w it)", false},
      {"another user's",
       [&] {
         fs::create_directories(state);
         fs::permissions(state, fs::perms::owner_all);
         ASSERT_EQ(chown(state.c_str(), 65534, 65534), 0);
       },
       "the folder belongs to another user", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && geteuid() != 0) {
      continue;  // AsAPlainUserAFolderOfAnotherUsersIsRefused has it
    }
    fs::remove_all(folder.Path("state"));
    fs::remove_all(folder.Path("elsewhere"));
    fs::create_directories(folder.Path("state"));
    c.make();
    if (fs::is_directory(state) && !fs::is_symlink(state)) {
      std::ofstream(path, std::ios::binary) << Kept(70);
    }
    const std::vector<std::string> before = Listing(folder.path());
    ResetGameState();
    BestScoreFile store(path);

    EXPECT_EQ(StartThenEnd(store), kCannotKeep + state + ": " + c.what + "\n");
    EXPECT_EQ(Listing(folder.path()), before);
    StopBestScore();
  }
}

// Runs `body` as a plain user, in a child process: as the user `nobody`
// (65534) when this process is root. Gives what the body found wrong (empty
// when nothing), or "skip: why" when it cannot drop to that user.
std::string AsAPlainUser(const std::function<std::string()>& body) {
  int words[2];
  if (pipe(words) != 0) {
    return "no pipe";
  }
  const pid_t child = fork();
  if (child == 0) {
    close(words[0]);
    std::string found;
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      found = "skip: cannot become the user nobody";
    } else {
      found = body();
    }
    const ssize_t ignored = write(words[1], found.data(), found.size());
    (void)ignored;
    _exit(0);
  }
  close(words[1]);
  std::string found;
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(words[0], buffer, sizeof buffer)) > 0) {
    found.append(buffer, static_cast<size_t>(got));
  }
  close(words[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return found;
}

// The plain user's scratch: a folder of its own under the scratch folder.
std::string PlainUsersState(const ScratchFolder& folder) {
  fs::permissions(folder.path(),
                  fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  fs::create_directories(folder.Path("plain/grindo-molax"));
  fs::permissions(folder.Path("plain/grindo-molax"), fs::perms::owner_all);
  if (geteuid() == 0) {
    chown(folder.Path("plain").c_str(), 65534, 65534);
    chown(folder.Path("plain/grindo-molax").c_str(), 65534, 65534);
  }
  return folder.Path("plain/grindo-molax/record");
}

// A record the player cannot read (mode 000) is never replaced: said at
// start with how to start afresh, and nothing is kept over it. Root reads
// it all the same and keeps a new best over it.
TEST_F(BestScoreTest, ARecordThePlayerCannotReadIsNeverReplaced) {
  const std::string at = PlainUsersState(folder);
  std::ofstream(at, std::ios::binary) << Kept(99999);
  fs::permissions(at, fs::perms::none);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(at.c_str(), 65534, 65534), 0);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << Kept(99999);
    fs::permissions(path, fs::perms::none);
    BestScoreFile asRoot(path);
    EXPECT_EQ(asRoot.Load().score, 99999u) << "root reads any file";
  }

  const std::string found = AsAPlainUser([&] {
    BestScoreFile store(at);
    const BestScoreReading reading = store.Load();
    const std::string line = at +
                             ": Permission denied; it stays as it is and no new best is kept "
                             "(remove the file to start afresh)";
    if (reading.status != BestScoreStatus::kIgnored || reading.problem != line) {
      return "read as " + reading.problem;
    }
    std::string problem;
    if (store.KeepHigher(113, problem) != KeepResult::kRefused || problem != line) {
      return "kept over it: " + problem;
    }
    return std::string();
  });
  if (found.starts_with("skip: ")) {
    GTEST_SKIP() << found;
  }
  EXPECT_EQ(found, "");
  fs::permissions(at, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadWhole(at), Kept(99999));
}

// A plain user's game refuses a state folder that is root's (root has its
// own case in AFolderThatIsNotThePlayersOwnIsRefusedAtStart).
TEST_F(BestScoreTest, AsAPlainUserAFolderOfAnotherUsersIsRefused) {
  // Root's: a folder made here, or else one of the system's.
  std::string state = "/usr";
  if (geteuid() == 0) {
    PlainUsersState(folder);
    state = folder.Path("plain/grindo-molax");
    ASSERT_EQ(chown(state.c_str(), 0, 0), 0);
    fs::permissions(state, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  }
  const std::string found = AsAPlainUser([&] {
    BestScoreFile store(state + "/record");
    const BestScoreReading reading = store.Load();
    if (reading.status != BestScoreStatus::kUnavailable ||
        reading.problem != state + ": the folder belongs to another user") {
      return "read as " + reading.problem;
    }
    return std::string();
  });
  if (found.starts_with("skip: ")) {
    GTEST_SKIP() << found;
  }
  EXPECT_EQ(found, "");
  EXPECT_FALSE(fs::exists(state + "/record"));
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
  const KeepResult kept = store.KeepHigher(1000000, problem);
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(kept, KeepResult::kRefused);
  EXPECT_EQ(problem, path + ": cannot write the new file: File too large");
  EXPECT_EQ(ReadWhole(path), Kept(300));
  EXPECT_EQ(NamesIn(fs::path(path).parent_path().string()),
            (std::vector<std::string>{"record", "record.lock"}));
}

// Another program holds the lock (a flock of its own open of the lock file
// conflicts with the store's as another process's would): the store answers
// busy at once, the watch tries again at later frames without a word, and an
// orderly end gives up after its moment with one line; once the lock is let
// go, a later frame keeps the record.
TEST_F(BestScoreTest, AHeldLockIsNeverWaitedFor) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << Kept(10);
  const int held = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  BestScoreFile store(path);
  std::string problem;
  EXPECT_EQ(store.KeepHigher(20, problem), KeepResult::kBusy);
  EXPECT_EQ(problem, path + ".lock: held by another program");

  ASSERT_EQ(Start(store), "");
  EXPECT_EQ(EndGameWith(30), "");
  EXPECT_EQ(EndGameWith(30), "");
  testing::internal::CaptureStderr();
  FinishBestScore(std::chrono::milliseconds(50));
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      kCannotKeep + path + ".lock: held by another program for more than 50 ms; 30 is not kept\n");
  EXPECT_EQ(ReadWhole(path), Kept(10));

  EXPECT_EQ(EndGameWith(40), "");
  close(held);
  EXPECT_EQ(ReadWhole(path), Kept(10));
  EXPECT_EQ(EndGameWith(40), "") << "the frame after the lock went";
  EXPECT_EQ(ReadWhole(path), Kept(40));
}

int KillThisProcess(int, const char*, const char*) {
  std::raise(SIGKILL);
  return -1;
}

// A kill between the flushed new file and the rename: the old file is
// whole, and the next new best replaces it and the new file left over.
TEST_F(BestScoreTest, AWriteKilledBeforeTheRenameLeavesTheOldFileWhole) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << Kept(300);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const platform::file::ReplaceCalls killed{&fsync, &KillThisProcess};
    platform::file::SetReplaceCalls(&killed);
    BestScoreFile store(path);
    std::string problem;
    store.KeepHigher(900, problem);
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
  EXPECT_EQ(store.KeepHigher(400, problem), KeepResult::kKept) << problem;
  EXPECT_EQ(ReadWhole(path), Kept(400));
  EXPECT_FALSE(fs::exists(path + ".new"));
}

// Two copies of the game keeping a new best at once. The first stops
// between its flushed new file and the rename, until the second has had
// time to reach the store and find it busy; whichever order the scores come
// in, the larger one is kept.
int insideWrite = -1;  // the paused copy says it is inside
int goRead = -1;       // and waits for the word to go on

int PauseBeforeRename(int folderFd, const char* from, const char* to) {
  const char inside = 'i';
  char go = 0;
  if (write(insideWrite, &inside, 1) != 1 || read(goRead, &go, 1) != 1) {
    _exit(3);
  }
  return renameat(folderFd, from, folderFd, to);
}

// A copy tries again while the other holds the lock, as the game does at
// its later frames; it counts its tries.
pid_t StartCopy(const std::string& path, std::uint32_t score, bool paused) {
  const pid_t child = fork();
  if (child == 0) {
    const platform::file::ReplaceCalls pausing{&fsync, &PauseBeforeRename};
    if (paused) {
      platform::file::SetReplaceCalls(&pausing);
    }
    BestScoreFile store(path);
    std::string problem;
    KeepResult result = KeepResult::kBusy;
    int tries = 0;
    while ((result = store.KeepHigher(score, problem)) == KeepResult::kBusy) {
      ++tries;
      usleep(10000);
    }
    _exit(result != KeepResult::kKept ? 1 : tries > 0 ? 10 : 0);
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

    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << firstStatus;
    EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 10)
        << "the second copy did not find the lock held: " << secondStatus;
    EXPECT_EQ(ReadWhole(path), Kept(1000));
  }
}

}  // namespace

}  // namespace grindo
