/*
 * Takes a recorder through Open, TakeMessage, EndFrame and Finish on real files in a scratch
 * folder, and looks at the folder and the file's text between the steps. Messages gather into a
 * line that EndFrame closes; the first closed frame gives the recording its name, and later ones
 * reach the file when enough time has passed on the test's clock or when Finish is called. The
 * refusals, a failed write, a blocked name and leftover files are made with real permissions,
 * limits and processes. The last test needs no recorder: it checks the table from messages to
 * letters.
 */
#include "app/demo/demo_recorder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "app/demo/demo_player.h"
#include "demo/replay_script.h"
#include "tests/scratch_folder.h"

namespace grindo {

namespace {

using namespace std::chrono_literals;

// A recorder on a clock the test moves.
class RecorderTest : public ::testing::Test {
 protected:
  // The recorder reads this through its lambda, so adding to it is how time passes. It stands
  // before the recorder so that it is initialised before the recorder can read it.
  std::chrono::steady_clock::time_point now{};
  DemoRecorder recorder{[this] { return now; }};
  ScratchFolder folder;
  std::string problem;

  // The number of frames the file holds, or -1 when it does not read as a script.
  static long long FramesIn(const std::string& path) {
    // A file with a header and no frames gives 0, so -1 is kept for text that does not parse.
    ReplayScript script;
    ReplayScriptError error;
    if (!ParseReplayScript(ReadWhole(path), script, error)) {
      return -1;
    }
    return static_cast<long long>(script.frameMessages.size());
  }

  // Whether files without a name can be made in the scratch folder.
  bool TakesUnnamedFiles() const {
    // O_TMPFILE makes a file without a directory entry, which not every file system supports.
    // Closing it frees it, so the probe itself adds no name to the folder being counted.
    const int fd = open(folder.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) {
      return false;
    }
    close(fd);
    return true;
  }
};

// The pid of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  // The child leaves with _exit, so it runs none of the test program's exit handlers and does not
  // flush output buffers copied from the parent.
  if (child == 0) {
    _exit(0);
  }
  // Without this wait the child would stay a zombie, whose pid still counts as an existing
  // process.
  waitpid(child, nullptr, 0);
  return child;
}

TEST_F(RecorderTest, TheFileTakesItsNameAtTheFirstFrameAndGrowsAtLeastEveryHalfSecond) {
  const std::string path = folder.Write("game.script", "the old file\n");
  ASSERT_TRUE(recorder.Open(path, "# header\n", problem)) << problem;
  EXPECT_EQ(ReadWhole(path), "the old file\n") << "an existing file is not touched at the start";
  // One name is game.script alone; the second, where unnamed files are not supported, is the
  // temporary file.
  EXPECT_EQ(folder.Names().size(), TakesUnnamedFiles() ? 1u : 2u)
      << "the recording begins without a name, or under a temporary one";
  // The header can already be read back here through CurrentPath, before the recording has its
  // final name.
  EXPECT_EQ(FramesIn(recorder.CurrentPath()), 0);

  recorder.TakeMessage('S');
  recorder.TakeMessage('x');
  recorder.EndFrame();
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"game.script"});
  EXPECT_EQ(ReadWhole(path), "# header\nSx\n") << "the first frame names the file at once";

  // These frames end 200 ms and 400 ms after the first write, so both lines are held back and the
  // file still shows only "Sx".
  for (char letter : {'L', 'U'}) {
    now += 200ms;
    recorder.TakeMessage(letter);
    recorder.EndFrame();
    EXPECT_EQ(FramesIn(path), 1) << "not yet half a second since the last write";
  }
  // Exactly 500 ms after the last write is enough: the held "L" and "U" go out together with the
  // new ".".
  now += 100ms;
  recorder.EndFrame();  // no message: '.'
  EXPECT_EQ(ReadWhole(path), "# header\nSx\nL\nU\n.\n");

  // Only 100 ms after that write, so "D" is held until Finish puts it out.
  now += 100ms;
  recorder.TakeMessage('D');
  recorder.EndFrame();
  recorder.TakeMessage('R');  // after the last frame: no line of its own
  EXPECT_EQ(FramesIn(path), 4);
  recorder.Finish();
  EXPECT_EQ(ReadWhole(path), "# header\nSx\nL\nU\n.\nD\n");
  EXPECT_FALSE(recorder.Recording());
}

TEST_F(RecorderTest, AStartWithoutAFrameLeavesEverythingAsItWas) {
  const std::string old = folder.Write("old.script", "kept\n");
  ASSERT_TRUE(recorder.Open(old, "# header\n", problem)) << problem;
  // A message without EndFrame is not a frame, so Finish drops it and the old file keeps its text.
  recorder.TakeMessage('S');
  recorder.Finish();
  EXPECT_EQ(ReadWhole(old), "kept\n");

  // The same recorder can be opened again after Finish. Here not even a message comes, and
  // new.script must not appear.
  ASSERT_TRUE(recorder.Open(folder.Path("new.script"), "# header\n", problem)) << problem;
  recorder.Finish();
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.script"});
}

TEST_F(RecorderTest, APathThatTakesNoRecordingIsRefusedAndNothingIsMade) {
  const std::string fifo = folder.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string locked = folder.Path("locked");
  std::filesystem::create_directory(locked);
  // Without the write bit no file can be made inside, while read and execute still let the test
  // list the folder below.
  std::filesystem::permissions(
      locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const std::string readOnly = folder.Write("kept.script", "kept\n");
  // This case runs for root too, whom the mode would not stop from opening the file, so the
  // refusal has to come from the mode itself.
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  struct Case {
    const char* name;
    std::string path;
    const char* why;
    bool needsNonRoot;
  };
  const Case cases[] = {
      {"a missing folder", folder.Path("no/such.script"), "No such file or directory", false},
      {"a folder", folder.path(), "not a regular file", false},
      {"a device", "/dev/null", "not a regular file", false},
      {"a FIFO", fifo, "not a regular file", false},
      {"a folder that takes no new file", locked + "/game.script", "Permission denied", true},
      {"a file of mode 0444", readOnly, "the file is read-only", false},
  };
  // Taken after the fixtures are made, so any name a refused Open leaves behind shows as a
  // difference.
  const std::vector<std::string> before = folder.Names();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && geteuid() == 0) {
      continue;  // permissions do not stop root
    }
    // Cleared so that the text of the case before cannot satisfy the checks.
    problem.clear();
    EXPECT_FALSE(recorder.Open(c.path, "# header\n", problem));
    // rfind with position 0 matches only at the very start, so this is a test for the prefix.
    EXPECT_EQ(problem.rfind("cannot record to '" + c.path + "': ", 0), 0u) << problem;
    EXPECT_NE(problem.find(c.why), std::string::npos) << problem;
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(folder.Names(), before);
    EXPECT_TRUE(std::filesystem::is_empty(locked));
    EXPECT_EQ(ReadWhole(readOnly), "kept\n");
  }
}

// A full disk, played by a file size limit: the recording stops at the
// failed write and its file ends at the last whole line; the game goes on.
// (The limit leaves room for the few bytes of the captured error output.)
TEST_F(RecorderTest, AFailedWriteStopsTheRecordingAtItsLastWholeLine) {
  const std::string path = folder.Path("full.script");
  // The header is 2 + 2000 + 1 = 2003 bytes, and the file is 2005 bytes once "L" and its newline
  // are in.
  const std::string header = "# " + std::string(2000, 'h') + "\n";
  ASSERT_TRUE(recorder.Open(path, header, problem)) << problem;
  recorder.TakeMessage('L');
  recorder.EndFrame();
  ASSERT_EQ(ReadWhole(path), header + "L\n");

  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // fail with an error the recorder can handle.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit oldLimit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit limit = oldLimit;
  // Only the soft limit is lowered, so it can be raised again without privileges. At 2011 bytes it
  // leaves 6 for a line of 20 letters and a newline, so the line cannot go in whole.
  limit.rlim_cur = header.size() + 8;  // room for a part of the next line
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  for (int i = 0; i < 20; ++i) {
    recorder.TakeMessage('x');
  }
  // No time has passed since the first write, so this line is only held; the write that fails
  // comes with the EndFrame after the clock has moved.
  recorder.EndFrame();
  now += 1s;
  testing::internal::CaptureStderr();
  recorder.EndFrame();
  const std::string said = testing::internal::GetCapturedStderr();
  // The limit and the signal handler belong to the whole process, so both are put back before the
  // checks, which may print.
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(recorder.Recording());
  EXPECT_NE(said.find("recording to '" + path + "' stopped"), std::string::npos) << said;
  EXPECT_EQ(ReadWhole(path), header + "L\n");
  // Calls after the stop must be accepted and change nothing, since the game goes on making them.
  recorder.TakeMessage('L');
  recorder.EndFrame();
  recorder.Finish();
  EXPECT_EQ(ReadWhole(path), header + "L\n");
}

// A folder put in the recording's place after the start cannot be
// replaced: the game is still recorded, under a name of its own that no
// later recording removes.
TEST_F(RecorderTest, ANameThatCannotBeReplacedLeavesTheRecordingBesideIt) {
  const std::string path = folder.Path("game.script");
  ASSERT_TRUE(recorder.Open(path, "# header\n", problem)) << problem;
  // The folder has to come after Open, which refuses a path that is already a folder.
  std::filesystem::create_directory(path);
  folder.Write("game.script/inside", "");
  testing::internal::CaptureStderr();
  recorder.EndFrame();
  const std::string said = testing::internal::GetCapturedStderr();
  // The kept name is the path, ".kept-", this process's pid and a number, here 0.
  const std::string kept = path + ".kept-" + std::to_string(getpid()) + "-0";
  EXPECT_NE(said.find("cannot replace '" + path + "'"), std::string::npos) << said;
  EXPECT_NE(said.find("recording into '" + kept + "'"), std::string::npos) << said;
  recorder.TakeMessage('S');
  recorder.EndFrame();
  recorder.Finish();
  // The "." is the frame whose end met the blocked name, so that frame is not lost.
  EXPECT_EQ(ReadWhole(kept), "# header\n.\nS\n");
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"game.script",
                                      "game.script.kept-" + std::to_string(getpid()) + "-0"}));
}

// What a killed recording may leave (a temporary file named after its pid)
// goes with the next recording to the same name; nothing else does.
TEST_F(RecorderTest, AStartRemovesTheStaleTemporaryFilesOfItsOwnNameOnly) {
  const std::string ended = std::to_string(EndedProcess());
  // The parent is a running process other than this one, so its file may belong to a recording
  // still under way.
  const std::string living = std::to_string(getppid());
  struct Case {
    std::string name;
    bool removed;
  };
  // Only the exact form counts: the name, ".tmp-", the pid of an ended process, "-" and digits to
  // the end. So "-12" goes, while "-0x", "-7.bak", an empty number and a second dash before the
  // pid stay.
  const std::vector<Case> cases = {
      {"game.script.tmp-" + ended + "-0", true},   {"game.script.tmp-" + ended + "-12", true},
      {"game.script.tmp-" + living + "-0", false}, {"game.script.tmp-" + ended + "-0x", false},
      {"game.script.tmp-" + ended + "-", false},   {"game.script.tmp--" + ended + "-0", false},
      {"game.script.tmp-" + ended, false},         {"game.script.kept-" + ended + "-0", false},
      {"other.script.tmp-" + ended + "-0", false}, {"game.script.tmp-" + ended + "-7.bak", false},
  };
  for (const Case& c : cases) {
    folder.Write(c.name, "# left\n");
  }
  // Both names have the right form and an ended pid, but a link and a folder are not regular files
  // and must stay.
  const std::string aLink = "game.script.tmp-" + ended + "-1";
  const std::string aFolder = "game.script.tmp-" + ended + "-2";
  std::filesystem::create_symlink(folder.Path("other.script.tmp-" + ended + "-0"),
                                  folder.Path(aLink));
  std::filesystem::create_directory(folder.Path(aFolder));

  ASSERT_TRUE(recorder.Open(folder.Path("game.script"), "# header\n", problem)) << problem;
  recorder.EndFrame();
  recorder.Finish();
  for (const Case& c : cases) {
    EXPECT_EQ(std::filesystem::exists(folder.Path(c.name)), !c.removed) << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path(aLink)));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path(aFolder)));
  EXPECT_EQ(ReadWhole(folder.Path("game.script")), "# header\n.\n");
}

// The recording goes to the file the link points at. Replacing the name that was given would turn
// the link into a plain file and leave the target old.
TEST_F(RecorderTest, ALinkStaysAndItsFileIsReplaced) {
  const std::string target = folder.Write("target.script", "old\n");
  const std::string link = folder.Path("link.script");
  std::filesystem::create_symlink(target, link);
  ASSERT_TRUE(recorder.Open(link, "# header\n", problem)) << problem;
  recorder.EndFrame();
  recorder.Finish();
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadWhole(target), "# header\n.\n");
}

// The letter a recording gives each message, and whether the keyboard's
// message still reaches the game while a script plays.
TEST(ScriptLetters, EveryMessageButAnArrowOrSpaceKeyDownIsX) {
  using platform::MessageId;
  struct Case {
    MessageId id;
    std::uintptr_t wParam;
    char letter;
    bool admittedWhilePlaying;
  };
  // Letter and admission are separate: Escape going down is recorded as 'x' yet still reaches the
  // game. The same key value in KeyUp or Char is not admitted, so the key alone does not decide.
  const Case cases[] = {
      {MessageId::KeyDown, platform::kKeyLeft, 'L', false},
      {MessageId::KeyDown, platform::kKeyRight, 'R', false},
      {MessageId::KeyDown, platform::kKeyUp, 'U', false},
      {MessageId::KeyDown, platform::kKeyDown, 'D', false},
      {MessageId::KeyDown, platform::kKeySpace, 'S', false},
      {MessageId::KeyDown, 'A', 'x', false},
      {MessageId::KeyDown, platform::kKeyEscape, 'x', true},
      {MessageId::KeyUp, platform::kKeyEscape, 'x', false},
      {MessageId::Char, platform::kKeyEscape, 'x', false},
      {MessageId::Close, 0, 'x', true},
      {MessageId::Paint, 0, 'x', false},
      {MessageId::MouseMove, 0, 'x', false},
      {MessageId::Activate, 1, 'x', false},
  };
  for (const Case& c : cases) {
    platform::Message message;
    message.id = c.id;
    message.wParam = c.wParam;
    SCOPED_TRACE(testing::Message() << "message " << static_cast<int>(c.id) << " key " << c.wParam);
    EXPECT_EQ(ScriptLetterOf(message), c.letter);
    EXPECT_EQ(DemoPlayer::Admits(message), c.admittedWhilePlaying);
  }
  // Each letter is turned into a message and back, so a played script is recorded with the letters
  // it was read from.
  for (char letter : {'L', 'R', 'U', 'D', 'S', 'x'}) {
    EXPECT_EQ(ScriptLetterOf(MessageOfScriptLetter(letter, nullptr)), letter);
  }
}

}  // namespace

}  // namespace grindo
