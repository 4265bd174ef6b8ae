/*
 * Runs the shell's start, loop and shutdown on the headless platform and checks the order of
 * calls, the window made, the volumes set and the error box shown. A test first scripts the run
 * with failing calls, queued keys, options or a frame hook, then enters through WinMain or, to
 * leave out the message loop, through InitApplication. What happened is read back from the call
 * log and from the records of the window, the boxes and the fake layers. These records are global,
 * so a test with several cases must reset them between cases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/application.h"
#include "app/shell/win_main.h"
#include "app/shell/window_proc.h"
#include "fake_layers.h"
#include "game/pending_error.h"
#include "platform/common/mixer.h"
#include "shell_fixture.h"

namespace grindo {

namespace {

using platform::headless::MainWindowHandle;
using platform::headless::MainWindowState;
using platform::headless::MessageBoxesShown;

// The calls of a complete start, in order. A failed start is expected to log the front part of
// this list, up to and including the failing call.
const std::vector<std::string> kStartUpCalls = {
    "RegisterWindowClass", "ScreenWidth",       "ScreenHeight", "CreateMainWindow",
    "ShowWindow",          "UpdateWindow",      "InitDisplay",  "LoadSprites",
    "InitSoundEffects",    "OpenThreadLibrary", "InitMusic",
};

// A shutdown logs these four calls even when there is nothing to release, so the log alone does
// not tell what was freed; objectsReleased does.
const std::vector<std::string> kShutdownCalls = {"ReleaseDisplay", "ReleaseSoundEffects",
                                                 "ReleaseMusic", "CloseThreadLibrary"};

// One start step that can fail, with the text the box must show and the state that must be left
// behind.
struct StartFailure {
  const char* failingCall;
  const char* text;
  // In release order and without the failing step's own object: when LoadSprites fails, only the
  // display is released.
  std::vector<std::string> objectsReleased;
  // False while the failure comes no later than CreateMainWindow.
  bool windowExists;
};

// The rows follow the start order, so the released objects grow from row to row. ShowWindow,
// UpdateWindow and OpenThreadLibrary have no row because their failure does not stop the start.
const StartFailure kStartFailures[] = {
    {"RegisterWindowClass", "Error Registering Window Class", {}, false},
    {"CreateMainWindow", "Error Creating Window", {}, false},
    {"InitDisplay", fake::kDisplayText, {}, true},
    {"LoadSprites", fake::kSpritesText, {"display"}, true},
    {"InitSoundEffects", fake::kSoundText, {"sprites", "display"}, true},
    {"InitMusic", fake::kMusicText, {"sprites", "display", "sound"}, true},
};

// A start that succeeds goes on into the message loop, so callers either make a start step fail or
// let a frame queue Escape to end the run. The result is 0 in both cases.
int RunProgram() {
  return WinMain(platform::ProgramInstance(), nullptr, "", platform::ShowCommand::Default);
}

// Each case runs the whole program with one failing step. No message box hook is set here, so the
// box dispatches nothing and the queued Space must stay unhandled.
TEST_F(ShellTest, EachFailedStepIsReportedOnceAfterEveryRelease) {
  for (const StartFailure& failure : kStartFailures) {
    SCOPED_TRACE(failure.failingCall);
    ResetAll();
    platform::headless::FailCall(failure.failingCall);
    // A key-down that waits in the queue must not lead into the loop.
    platform::headless::QueueKeyDown(platform::kKeySpace);

    EXPECT_EQ(RunProgram(), 0);

    // The start-up stops at the failing step; the shutdown releases in order
    // and shows the box last.
    std::vector<std::string> expected;
    // For LoadSprites this copies eight calls, itself included; with the four releases and the
    // box, thirteen are expected.
    for (const std::string& call : kStartUpCalls) {
      expected.push_back(call);
      if (call == failure.failingCall) {
        break;
      }
    }
    expected.insert(expected.end(), kShutdownCalls.begin(), kShutdownCalls.end());
    expected.push_back("ShowMessageBox");
    EXPECT_EQ(Calls(), expected);

    EXPECT_EQ(fake::TheLayers().objectsReleased, failure.objectsReleased);
    // Must stop the test on failure, because the next lines read element 0.
    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].text, failure.text);
    EXPECT_EQ(MessageBoxesShown()[0].title, "Spiel - Davadudir");
    // The shutdown clears the text once it is shown, which keeps a second shutdown from showing it
    // again.
    EXPECT_EQ(pendingError, nullptr);
    EXPECT_EQ(fake::TheLayers().framesRun, 0);
    EXPECT_EQ(gameState.playing, 0) << "the queued key-down was dispatched";
    // The window, if made, stays on screen behind the box.
    EXPECT_EQ(MainWindowState().created, failure.windowExists);
    EXPECT_EQ(MainWindowState().visible, failure.windowExists);
    EXPECT_FALSE(MainWindowState().destroyed);
  }
}

// The music step is made to fail because by then the window exists and has been handed on, yet the
// loop is never entered. The window outlives the failed start, so its record can still be read
// afterwards.
TEST_F(ShellTest, WindowIsThePopUpOnTheWholeScreenAndHandedToDisplayAndSound) {
  platform::headless::SetScreenSize(1920, 1080);
  platform::headless::FailCall("InitMusic");  // stop before the loop
  RunProgram();

  const platform::WindowClass* windowClass = platform::headless::RegisteredWindowClass("Spiel");
  ASSERT_NE(windowClass, nullptr);
  EXPECT_EQ(windowClass->procedure, &WindowProc);
  EXPECT_EQ(windowClass->cursor, platform::ClassCursor::Arrow);

  const platform::headless::WindowState& window = MainWindowState();
  EXPECT_EQ(window.title, "Spiel - Davadudir");
  EXPECT_EQ(window.className, "Spiel");
  EXPECT_TRUE(window.popup);
  EXPECT_TRUE(window.visible);
  EXPECT_EQ(window.x, 0);
  EXPECT_EQ(window.y, 0);
  EXPECT_EQ(window.width, 1920);
  EXPECT_EQ(window.height, 1080);
  EXPECT_EQ(window.mode, platform::WindowMode::FullScreen);
  // 90 % of 1920 x 1080 is 1728 x 972. Twice 640 x 480 fits in that, three times does not, hence
  // 1280 x 960.
  EXPECT_EQ(window.framedWidth, 1280) << "what Alt+Enter or F11 frames it at";
  EXPECT_EQ(window.framedHeight, 960);
  EXPECT_EQ(window.showCommand, platform::ShowCommand::Default);
  EXPECT_EQ(window.paints, 1);
  // One entry comes from the display and one from the sound, and both must be the handle of the
  // one main window.
  const std::vector<platform::WindowHandle> handedOn = {MainWindowHandle(), MainWindowHandle()};
  EXPECT_EQ(fake::TheLayers().windowsHandedOn, handedOn);
}

// The largest whole factor whose window fits in 90 % of the screen, unless
// one is asked for.
TEST(FramedWindowScaleTest, FitsNinetyPercentOfTheScreen) {
  struct Case {
    // 0 leaves the choice to the function; another value is taken as it is, even when the window
    // is larger than the screen.
    int requested;
    int screenWidth;
    int screenHeight;
    int scale;
  };
  // The pairs around 1423 x 1067 probe the limit: 90 % of it is 1280.7 x 960.3, so factor 2 just
  // fits, while a width of 1422 gives 1279.8 and a height of 1066 gives 959.4, and both drop to 1.
  // The factor never falls below 1, not even for 640 x 480, where 90 % is too small for it, or for
  // a screen of size 0.
  const Case cases[] = {
      {0, 1920, 1080, 2}, {0, 1280, 1024, 1}, {0, 1423, 1067, 2}, {0, 1422, 1080, 1},
      {0, 1920, 1066, 1}, {0, 3840, 2160, 4}, {0, 5120, 2880, 5}, {0, 640, 480, 1},
      {0, 0, 0, 1},       {3, 1920, 1080, 3}, {1, 3840, 2160, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.requested) + " on " + std::to_string(c.screenWidth) + "x" +
                 std::to_string(c.screenHeight));
    EXPECT_EQ(FramedWindowScale(c.requested, c.screenWidth, c.screenHeight), c.scale);
  }
}

// A window asked for is framed (not a pop-up) and 640 x 480 times its factor;
// the whole screen's place stays in the window spec for a later switch.
TEST_F(ShellTest, AWindowAskedForIsFramedAtItsFactor) {
  struct Case {
    ScreenMode mode;
    int scale;
    platform::WindowMode windowMode;
    int framedWidth;
    int framedHeight;
  };
  // Factor 3 gives a height of 1440 on a screen of 1080: a factor asked for is not cut down to
  // fit. The full-screen row shows that the factor is also stored for a window that does not start
  // framed.
  const Case cases[] = {
      {ScreenMode::Window, 0, platform::WindowMode::Framed, 1280, 960},
      {ScreenMode::Window, 3, platform::WindowMode::Framed, 1920, 1440},
      {ScreenMode::FullScreen, 1, platform::WindowMode::FullScreen, 640, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framedWidth);
    ResetAll();
    platform::headless::SetScreenSize(1920, 1080);
    options.screenMode = c.mode;
    options.scale = c.scale;
    // InitApplication alone makes the window without running the loop, so a start that succeeds
    // can be examined at once.
    ASSERT_EQ(InitApplication(platform::ProgramInstance(), platform::ShowCommand::Default), 1);
    EXPECT_EQ(Calls(), kStartUpCalls);
    const platform::headless::WindowState& window = MainWindowState();
    EXPECT_EQ(window.mode, c.windowMode);
    EXPECT_EQ(window.popup, c.windowMode == platform::WindowMode::FullScreen);
    EXPECT_EQ(window.framedWidth, c.framedWidth);
    EXPECT_EQ(window.framedHeight, c.framedHeight);
    EXPECT_EQ(window.width, 1920);
    EXPECT_EQ(window.height, 1080);
    EXPECT_EQ(window.title, "Spiel - Davadudir");
  }
}

// The player's volumes reach the output once the sound device is open and
// before the music step starts the music.
TEST_F(ShellTest, VolumesComeFromTheOptionsBeforeTheMusicStarts) {
  struct Case {
    int musicVolume;
    int effectsVolume;
    bool mute;
    int music;  // as set on the output
    int effects;
  };
  // Each volume is changed alone, then both are 0, and the last row shows that mute overrides 70
  // and 20 alike.
  const Case cases[] = {
      {100, 100, false, 100, 100}, {50, 100, false, 50, 100}, {100, 30, false, 100, 30},
      {0, 0, false, 0, 0},         {70, 20, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.musicVolume << " " << c.effectsVolume << " " << c.mute);
    ResetAll();
    options.musicVolume = c.musicVolume;
    options.effectsVolume = c.effectsVolume;
    options.mute = c.mute;
    // With the music step failing, volumes found on the output must have been set before it.
    platform::headless::FailCall("InitMusic");
    EXPECT_EQ(InitApplication(platform::ProgramInstance(), platform::ShowCommand::Default), 0);
    EXPECT_EQ(platform::mixer::CurrentVolumes().music, c.music);
    EXPECT_EQ(platform::mixer::CurrentVolumes().effects, c.effects);
  }
  // The last case left the music at 0, so the reset has to bring back 100 before this check means
  // anything. Mute would make it 0 again if it were applied without an open device.
  ResetAll();
  options.mute = true;
  platform::headless::FailCall("InitSoundEffects");
  EXPECT_EQ(InitApplication(platform::ProgramInstance(), platform::ShowCommand::Default), 0);
  EXPECT_EQ(platform::mixer::CurrentVolumes().music, 100) << "no device, no volume set";
}

// Step 3 and opening the thread library decide nothing.
TEST_F(ShellTest, UntestedStepsDoNotStopTheStart) {
  // These steps are still logged when they fail, so the full start-up list is expected.
  for (const char* untested : {"ShowWindow", "UpdateWindow", "OpenThreadLibrary"}) {
    SCOPED_TRACE(untested);
    ResetAll();
    platform::headless::FailCall(untested);
    EXPECT_EQ(InitApplication(platform::ProgramInstance(), platform::ShowCommand::Default), 1);
    EXPECT_EQ(pendingError, nullptr);
    EXPECT_EQ(Calls(), kStartUpCalls);
  }
}

// A shutdown can come twice, for instance from Escape after a failed start. The second must find
// each object gone and the error text cleared.
TEST_F(ShellTest, SecondShutdownReleasesNothingAndShowsNothing) {
  platform::headless::FailCall("InitMusic");
  RunProgram();
  ASSERT_EQ(MessageBoxesShown().size(), 1u);
  // Only the log and the release list are emptied, so that they show the second shutdown alone.
  // The list of boxes is kept, which is why its count must stay at 1.
  platform::headless::ClearCallLog();
  fake::TheLayers().objectsReleased.clear();

  ShutdownApplication();

  EXPECT_EQ(Calls(), kShutdownCalls);
  EXPECT_TRUE(fake::TheLayers().objectsReleased.empty());
  EXPECT_EQ(MessageBoxesShown().size(), 1u);
}

TEST_F(ShellTest, LastStoredTextIsTheOneShown) {
  // Runs inside the loop's frame: it stores two errors, then queues the Escape that ends the run.
  fake::TheLayers().onFrame = [] {
    pendingError = "first";
    pendingError = "second";
    platform::headless::QueueKeyDown(platform::kKeyEscape);
  };
  // Each clock read moves the counter on by 100000, so the loop sees time pass without any real
  // waiting.
  platform::headless::SetClockReadHook(
      [now = std::int64_t{0}]() mutable { platform::headless::SetCounter(now += 100000); });
  EXPECT_EQ(RunProgram(), 0);
  ASSERT_EQ(MessageBoxesShown().size(), 1u);
  EXPECT_EQ(MessageBoxesShown()[0].text, "second");
}

// Key-downs queued before a failed start reach the window from the box's
// modal loop, after everything is released.
TEST_F(ShellTest, KeyDownsFromTheBoxLoopTouchNothingReleased) {
  platform::headless::QueueKeyDown(platform::kKeyLeft);
  platform::headless::QueueKeyDown(platform::kKeySpace);
  platform::headless::QueueKeyDown(platform::kKeyEscape);
  // The first Escape destroys the window and starts another shutdown; the second one comes after
  // that.
  platform::headless::QueueKeyDown(platform::kKeyEscape);
  platform::headless::SetMessageBoxHook(platform::headless::RunModalLoop);
  platform::headless::FailCall("InitSoundEffects");

  EXPECT_EQ(RunProgram(), 0);

  EXPECT_EQ(MessageBoxesShown().size(), 1u) << "the shutdown from Escape showed the box again";
  EXPECT_EQ(fake::TheLayers().musicPlays, 0);
  // Space still starts the game, but no music may be played, since the music was never opened.
  EXPECT_EQ(gameState.playing, 1);
  EXPECT_TRUE(NoFlagSet());
  EXPECT_TRUE(MainWindowState().destroyed);
  // Two shutdowns have run by now, yet each object appears once.
  EXPECT_EQ(fake::TheLayers().objectsReleased, (std::vector<std::string>{"sprites", "display"}));
  EXPECT_EQ(fake::TheLayers().framesRun, 0);
}

// At the normal end the box is shown inside the destroy message; key-downs
// that its modal loop dispatches find the shutdown done.
TEST_F(ShellTest, KeyDownsDuringTheEndBoxTouchNothingReleased) {
  platform::headless::SetClockReadHook(
      [now = std::int64_t{0}]() mutable { platform::headless::SetCounter(now += 100000); });
  // The first Escape ends the loop; Space and the second Escape are still queued when the box
  // opens, and its modal loop dispatches them.
  fake::TheLayers().onFrame = [] {
    pendingError = "reload failed";  // a failure during play waits for the end
    platform::headless::QueueKeyDown(platform::kKeyEscape);
    platform::headless::QueueKeyDown(platform::kKeySpace);
    platform::headless::QueueKeyDown(platform::kKeyEscape);
  };
  platform::headless::SetMessageBoxHook(platform::headless::RunModalLoop);

  EXPECT_EQ(RunProgram(), 0);

  ASSERT_EQ(MessageBoxesShown().size(), 1u);
  EXPECT_EQ(MessageBoxesShown()[0].text, "reload failed");
  EXPECT_EQ(fake::TheLayers().framesRun, 1);
  EXPECT_EQ(fake::TheLayers().musicPlays, 0);
  EXPECT_EQ(fake::TheLayers().objectsReleased,
            (std::vector<std::string>{"sprites", "display", "sound", "music"}));
  // One shutdown, the box last, no frame after it.
  const std::vector<std::string> end = {"RenderFrame", "CloseThreadLibrary", "ShowMessageBox"};
  EXPECT_EQ(CallsAmong({"CloseThreadLibrary", "ShowMessageBox", "RenderFrame"}), end);
}

}  // namespace

}  // namespace grindo
