#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/win_main.h"
#include "game/game_state.h"
#include "game/pending_error.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_window.h"

// The shell over the real screen, sound and music layers and the headless
// platform: what a failing platform operation leads to, end to end.
namespace {

using platform::headless::CallLog;
using platform::headless::MessageBoxesShown;

class LayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::ResetFaults();
    platform::headless::ClearCallLog();
    platform::headless::SetCallRecording(true);
    platform::headless::ResetWindowing();
    platform::headless::ResetClocks();
    ResetGameRecords();
    ResetApplicationRecords();
  }
  void TearDown() override {
    // A failed start leaves the layers' objects to the shutdown; run it
    // again so the next case starts with nothing.
    ShutdownApplication();
    platform::headless::SetCallRecording(false);
    platform::headless::ResetFaults();
  }

  static int RunProgram() {
    return WinMain(platform::ProgramInstance(), nullptr, "", platform::kShowDefault);
  }
};

struct PlatformFailure {
  const char* operation;
  const char* text;
};

// The screen, sound and music layers add the failures of their own steps.
const PlatformFailure kPlatformFailures[] = {
    {"RegisterWindowClass", "Error Registering Window Class"},
    {"CreateMainWindow", "Error Creating Window"},
};

TEST_F(LayersTest, AFailingOperationIsReportedOnceAndLast) {
  for (const PlatformFailure& failure : kPlatformFailures) {
    SCOPED_TRACE(failure.operation);
    SetUp();
    platform::headless::FailCall(failure.operation);

    EXPECT_EQ(RunProgram(), 0);

    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].text, failure.text);
    EXPECT_EQ(MessageBoxesShown()[0].title, "Spiel - Davadudir");
    ASSERT_GE(CallLog().size(), 2u);
    EXPECT_EQ(CallLog().back(), "ShowMessageBox");
    EXPECT_EQ(CallLog()[CallLog().size() - 2], "CloseThreadLibrary");
    for (const std::string& call : CallLog()) {
      EXPECT_NE(call, "PollMessage") << "the loop ran";
    }
    EXPECT_EQ(pendingError, nullptr);
    ShutdownApplication();
    EXPECT_EQ(MessageBoxesShown().size(), 1u) << "a second shutdown showed the box";
  }
}

// A whole run: title frames until Escape, then the orderly end.
TEST_F(LayersTest, RunEndsWithEscapeAndNoBox) {
  if (!std::filesystem::exists("Mauer.bmp")) {
    GTEST_SKIP() << "the data files are not built in " << std::filesystem::current_path();
  }
  platform::headless::SetCounterFrequency(600);
  platform::headless::SetClockReadHook([reads = 0]() mutable {
    platform::headless::SetCounter(reads * 11);  // past the deadline every read
    if (++reads == 30) {
      platform::headless::QueueKeyDown(platform::kKeyEscape);
    }
  });

  EXPECT_EQ(RunProgram(), 0);

  EXPECT_TRUE(MessageBoxesShown().empty())
      << MessageBoxesShown().front().text << " at start or during play";
  EXPECT_TRUE(platform::headless::MainWindowState().destroyed);
  EXPECT_EQ(gameState.playing, 0);
}

}  // namespace
