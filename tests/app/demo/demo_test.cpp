#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/demo/demo_session.h"
#include "app/options/options.h"
#include "app/shell/application.h"
#include "demo/share_link.h"
#include "platform/headless/headless_window.h"
#include "tests/app/headless_game.h"
#include "tests/app/headless_state.h"
#include "tests/scratch_folder.h"
#include "video/display.h"

namespace grindo {

// The demo options through the whole program on the headless twin: a game
// recorded from the keyboard replays frame for frame, a played script gives
// the replay tool's frames and records a copy of itself, and a bad demo file
// stops the program before its window.
namespace {

using platform::headless::QueueKeyDown;
using platform::headless::QueueKeyUp;
using platform::headless::QueueMessage;

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kSpriteFiles.front())) {
      GTEST_SKIP() << "the data files are not built in " << std::filesystem::current_path();
    }
    options = Options();
  }
  void TearDown() override {
    InstallShareLinkReader(nullptr);
    options = Options();
    ResetHeadlessState();
  }

  ScratchFolder folder;
  HeadlessGame game;

  // The game does not start: it ends with 2 and one line that begins with
  // `line`, and makes no window.
  void ExpectRefusedStart(const std::string& line) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game.Run());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.exitCode, 2);
    EXPECT_EQ(said.rfind(line, 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(platform::headless::MainWindowState().created);
  }

  std::vector<std::string> Replayed(const std::string& path) {
    std::string problem;
    std::vector<std::string> trace = ReplayTrace(path, problem);
    EXPECT_EQ(problem, "");
    return trace;
  }
};

// The keyboard after chosen frames: a start, walks with auto-repeat, key
// releases, characters, window and mouse messages, and Escape.
void PlayKeys(long long frame) {
  using namespace platform;
  static const std::map<long long, void (*)()> keys = {
      {3, [] { QueueKeyDown(kKeySpace); }},  // with its character message
      {5, [] { QueueKeyDown(kKeyLeft); }},
      {20, [] { QueueKeyDown(kKeyLeft, true); }},
      {23, [] { QueueKeyDown(kKeyLeft, true); }},
      {60, [] { QueueKeyUp(kKeyLeft); }},
      {61,
       [] {
         QueueKeyDown(kKeyRight);
         QueueMessage(MessageId::MouseMove);
       }},
      {90,
       [] {
         QueueKeyDown(kKeyRight);
         QueueKeyDown('A');
         QueueKeyDown(kKeyDown);
       }},
      {130, [] { QueueKeyDown(kKeyUp); }},
      {131,
       [] {
         QueueMessage(MessageId::Paint);
         QueueKeyDown(kKeyLeft);
       }},
      {200,
       [] {
         QueueKeyDown(kKeyLeft);
         QueueMessage(MessageId::Activate, 0);
       }},
      {260,
       [] {
         QueueKeyDown(kKeySpace);
         QueueKeyDown(kKeyDown);
       }},
      {299, [] { QueueKeyDown(kKeyEscape); }},
  };
  if (const auto found = keys.find(frame); found != keys.end()) {
    found->second();
  }
}

TEST_F(DemoTest, ARecordedGameReplaysFrameForFrame) {
  options.recordFile = folder.Path("game.script");
  game.afterFrame = PlayKeys;
  ASSERT_TRUE(game.Run());
  EXPECT_EQ(game.exitCode, 0);
  ASSERT_EQ(game.trace.size(), 300u);

  const std::string text = ReadWhole(options.recordFile);
  EXPECT_EQ(text.rfind("# Grindo Molax 1.0, a recorded game, ", 0), 0u) << text.substr(0, 200);
  const std::vector<std::string> lines = FrameLines(options.recordFile);
  ASSERT_EQ(lines.size(), 300u);
  EXPECT_EQ(lines[0], ".");
  EXPECT_EQ(lines[4], "Sx") << "the space bar, then its character";
  EXPECT_EQ(lines[21], "L");
  EXPECT_EQ(lines[91], "RxxD") << "a letter key and its character clear the flags";
  EXPECT_EQ(lines[132], "xL");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"game.script"});
  EXPECT_EQ(Replayed(options.recordFile), game.trace);
}

// The display goes away after frame 200 (as an X server that dies): the
// program ends there with its own exit code and one line, and the recording
// holds every frame that ran, as the same keys record them in a whole game.
TEST_F(DemoTest, ALostDisplayEndsTheProgramWithItsRecordingComplete) {
  constexpr long long kLastFrame = 200;
  options.recordFile = folder.Path("lost.script");
  game.afterFrame = [](long long frame) {
    PlayKeys(frame);
    if (frame == kLastFrame) {
      platform::headless::LoseDisplay();
    }
  };
  EXPECT_EXIT(game.Run(), testing::ExitedWithCode(kExitDisplayLost),
              "grindo-molax: the display was lost; the game ends\n");
  const std::vector<std::string> lost = FrameLines(options.recordFile);

  options.recordFile = folder.Path("whole.script");
  game.afterFrame = PlayKeys;
  ASSERT_TRUE(game.Run());
  std::vector<std::string> whole = FrameLines(options.recordFile);
  ASSERT_GT(whole.size(), static_cast<std::size_t>(kLastFrame));
  whole.resize(kLastFrame + 1);
  EXPECT_EQ(lost, whole);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"lost.script", "whole.script"}));
}

TEST_F(DemoTest, APlayedDemoGivesTheReplayToolsFramesAndRecordsACopyOfItself) {
  options.playFile = GRINDO_SHIPPED_DEMO;
  options.recordFile = folder.Path("copy.script");
  const std::vector<std::string> expected = Replayed(options.playFile);
  ASSERT_GT(expected.size(), 1000u);
  game.afterFrame = [&](long long frame) {
    if (frame == 100) {  // the keyboard is not heard while the demo plays
      QueueKeyDown(platform::kKeyRight);
      QueueKeyDown(platform::kKeySpace);
      QueueMessage(platform::MessageId::Paint);
    }
    if (frame + 1 == static_cast<long long>(expected.size())) {
      QueueKeyDown(platform::kKeyEscape);
    }
  };
  ASSERT_TRUE(game.Run());
  EXPECT_EQ(game.exitCode, 0);
  EXPECT_EQ(game.trace, expected);
  EXPECT_EQ(FrameLines(options.recordFile), FrameLines(options.playFile));
}

TEST_F(DemoTest, WhenTheScriptEndsTheKeyboardPlaysOn) {
  options.playFile = folder.Write("hand.script", "# by hand\n.\n S \n\n L . \n");
  options.recordFile = folder.Path("copy.script");
  game.afterFrame = [](long long frame) {
    if (frame == 3) {
      QueueKeyDown(platform::kKeyUp);
    }
    if (frame == 6) {
      QueueKeyDown(platform::kKeyEscape);
    }
  };
  ASSERT_TRUE(game.Run());
  const std::vector<std::string> copy = FrameLines(options.recordFile);
  EXPECT_EQ(copy, (std::vector<std::string>{".", "S", ".", "L", "U", ".", "."}));
  EXPECT_EQ(Replayed(options.recordFile), game.trace);
}

TEST_F(DemoTest, ABadDemoFileStopsTheProgramBeforeItsWindow) {
  const std::string bad = folder.Write("bad.script", ".\nS\nLq\n");
  const std::string good = folder.Write("good.script", ".\n");
  const std::string readOnly = folder.Write("kept.script", "kept\n");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  const std::vector<std::string> before = folder.Names();
  struct Case {
    const char* name;
    std::string play;
    std::string record;
    std::string said;
    std::string playFrom = "";  // where the settings file set them, if it did
    std::string recordFrom = "";
  };
  const Case cases[] = {
      {"a bad script", bad, folder.Path("out.script"),
       "grindo-molax: " + bad + ":3: bad character 'q'"},
      {"a missing script", folder.Path("none.script"), "",
       "grindo-molax: cannot read script '" + folder.Path("none.script") + "'"},
      {"a recording into a missing folder", good, folder.Path("no/out.script"),
       "grindo-molax: cannot record to '" + folder.Path("no/out.script") + "'"},
      {"a missing script from the settings file", folder.Path("none.script"), "",
       "grindo-molax: /h/grindo-molax.conf:2: cannot read script '" + folder.Path("none.script") +
           "'",
       "/h/grindo-molax.conf:2"},
      {"a recording from the settings file into a missing folder", good,
       folder.Path("no/out.script"),
       "grindo-molax: /h/grindo-molax.conf:3: cannot record to '" + folder.Path("no/out.script") +
           "'",
       "", "/h/grindo-molax.conf:3"},
      {"a recording onto a file of mode 0444", good, readOnly,
       "grindo-molax: cannot record to '" + readOnly + "': the file is read-only"},
      {"control bytes in a script's name", folder.Path("\x1b[2J.script"), "",
       "grindo-molax: cannot read script '" + folder.Path("\\x1b[2J.script") + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.playFile = c.play;
    options.recordFile = c.record;
    options.playFrom = c.playFrom;
    options.recordFrom = c.recordFrom;
    ExpectRefusedStart(c.said);
    EXPECT_EQ(folder.Names(), before);
  }
}

// The desktop reads links (its main installs the reader): a shared game's
// link plays as its script does and is recorded as a copy of it; a bad link
// stops the program before its window in one line. Without a reader, as on
// the page, a link is only a file's name.
TEST_F(DemoTest, ASharedLinkPlaysAsItsScriptAndABadOneIsRefused) {
  std::ifstream file(GRINDO_POWER_MODE_SCRIPT, std::ios::binary);
  const std::string script{std::istreambuf_iterator<char>(file), {}};
  std::string fragment;
  std::string problem;
  ASSERT_TRUE(EncodeShareFragment(script, fragment, problem)) << problem;
  const std::vector<std::string> expected = Replayed(GRINDO_POWER_MODE_SCRIPT);

  InstallShareLinkReader(&DecodeShareLink);
  options.playFile = "https://example.org/grindo/#" + fragment;
  options.recordFile = folder.Path("copy.script");
  game.afterFrame = [&](long long frame) {
    if (frame + 1 == static_cast<long long>(expected.size())) {
      QueueKeyDown(platform::kKeyEscape);
    }
  };
  ASSERT_TRUE(game.Run());
  EXPECT_EQ(game.exitCode, 0);
  EXPECT_EQ(game.trace, expected);
  EXPECT_EQ(FrameLines(options.recordFile), FrameLines(GRINDO_POWER_MODE_SCRIPT));
  std::ifstream copy(options.recordFile);
  const std::string recorded{std::istreambuf_iterator<char>(copy), {}};
  EXPECT_NE(recorded.find("\n# --play a shared game's link\n"), std::string::npos) << recorded;

  const std::string damaged = "#" + fragment.substr(0, fragment.size() - 4);
  const struct {
    const char* name;
    bool reader;
    std::string play;
    std::string said;
  } refused[] = {
      {"another version", true, "#replay=2.eJxTVijOSCxKTeHS4wrmCuLS46rgAgAyKwRw",
       "grindo-molax: the shared game's link has format version 2; "},
      {"damaged", true, damaged, "grindo-molax: the shared game's link is damaged"},
      {"a bad line inside", true, "#replay=1.eNpTVijOSCxKTeHS4wrmCgKShVwAMh0EaQ",
       "grindo-molax: shared link:6: bad character 'q'"},
      {"no reader", false, "#" + fragment, "grindo-molax: cannot read script '#replay=1."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    InstallShareLinkReader(c.reader ? &DecodeShareLink : nullptr);
    options.playFile = c.play;
    options.recordFile = "";
    ExpectRefusedStart(c.said);
  }
}

}  // namespace

}  // namespace grindo
