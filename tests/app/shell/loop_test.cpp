#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/options/options.h"
#include "app/shell/application.h"
#include "app/shell/main_loop.h"
#include "fake_layers.h"
#include "platform/clock.h"
#include "shell_fixture.h"

namespace grindo {

namespace {

// The clock shows the script's readings one per read, the first being the
// start reading; when the script is used up a quit is posted and the clock
// stands still. Each frame records the reading it started at.
struct ClockScript {
  const char* name;
  std::int64_t frequency;  // 0: the millisecond clock
  std::vector<std::int64_t> readings;
  std::vector<std::int64_t> frameReadings;
};

constexpr std::int64_t kNearWrap = 0xFFFFFFF8;

// A nanosecond counter, as on this system, and a pause of three seconds: more
// ticks than a 32-bit difference holds, across 2^32.
constexpr std::int64_t kNanosecondCounter = 1000000000;
constexpr std::int64_t kNanosecondPeriod = kNanosecondCounter / 60;
constexpr std::int64_t kAfterPause = kNearWrap + 1 + 3 * kNanosecondCounter;

const ClockScript kScripts[] = {
    {"a reading equal to the deadline runs no frame", 1000, {100, 100, 101, 117, 118}, {101, 118}},
    {"the first frame waits only for the clock to move", 1000, {500, 501}, {501}},
    {"1000 ticks per second give a period of 16", 1000, {0, 1, 16, 17, 18}, {1, 18}},
    {"the remainder of frequency / 60 is dropped", 3579545, {0, 1, 59660, 59661}, {1, 59661}},
    {"a long pause gives one frame and no burst",
     1000,
     {0, 1, 1000, 1001, 1016, 1017},
     {1, 1000, 1017}},
    {"a pause of seconds on a nanosecond counter gives one frame",
     kNanosecondCounter,
     {kNearWrap, kNearWrap + 1, kAfterPause, kAfterPause + kNanosecondPeriod,
      kAfterPause + kNanosecondPeriod + 1},
     {kNearWrap + 1, kAfterPause, kAfterPause + kNanosecondPeriod + 1}},
    {"the millisecond clock spaces frames 17 ms", 0, {1000, 1001, 1016, 1017, 1018}, {1001, 1018}},
    {"the millisecond clock runs on across its wrap",
     0,
     {kNearWrap, kNearWrap + 1, 5, 9, 10, 27},
     {kNearWrap + 1, 10, 27}},
};

class LoopTest : public ShellTest {
 protected:
  std::vector<std::int64_t> RunScript(const ClockScript& script) {
    platform::headless::SetCounterFrequency(script.frequency);
    std::size_t next = 0;
    std::int64_t shown = 0;
    platform::headless::SetClockReadHook([&] {
      if (next == script.readings.size()) {
        platform::PostQuitMessage(0);
        return;
      }
      shown = script.readings[next++];
      platform::headless::SetCounter(shown);
      platform::headless::SetMilliseconds(static_cast<std::uint32_t>(shown));
    });
    std::vector<std::int64_t> frames;
    fake::TheLayers().onFrame = [&] { frames.push_back(shown); };
    EXPECT_EQ(RunMainLoop(), 0);
    return frames;
  }
};

TEST_F(LoopTest, FramesRunOnlyWhenTheClockIsPastTheDeadline) {
  for (const ClockScript& script : kScripts) {
    SCOPED_TRACE(script.name);
    ResetAll();
    EXPECT_EQ(RunScript(script), script.frameReadings);
  }
}

TEST_F(LoopTest, LowPowerRunsTheSameFramesAndWaitsForEachDeadline) {
  for (const ClockScript& script : kScripts) {
    SCOPED_TRACE(script.name);
    ResetAll();
    options.lowPower = true;
    EXPECT_EQ(RunScript(script), script.frameReadings);
    // Each pass short of the deadline waits for that deadline, on the clock chosen.
    const auto clock = script.frequency != 0 ? platform::DeadlineClock::Counter
                                             : platform::DeadlineClock::Milliseconds;
    for (const platform::headless::WaitRecord& wait : platform::headless::WaitsMade()) {
      EXPECT_EQ(wait.clock, clock);
    }
  }
}

// Time moves one tick per clock reading, as when the busy loop spins; a key
// pressed at a time arrives just after the reading at that time, a quit at
// the end time. A wait sleeps through to whichever comes first: the next
// arrival (which it then takes a tick to wake from) or the deadline. Either
// way the same frames start at the same readings, and every key press is
// dispatched before the next frame.
struct Timeline {
  std::vector<std::int64_t> keyTimes;  // ascending
  std::int64_t end = 0;
  std::int64_t now = 0;
  std::size_t nextKey = 0;

  void Arrive(std::int64_t until) {
    for (; nextKey < keyTimes.size() && keyTimes[nextKey] <= until; ++nextKey) {
      platform::headless::QueueKeyDown(platform::kKeyLeft);
    }
    if (until >= end) {
      platform::PostQuitMessage(0);
    }
  }

  void Read() {
    platform::headless::SetCounter(now);
    Arrive(now++);
  }

  void Wait(std::int64_t deadline) {
    std::int64_t next = end;
    if (nextKey < keyTimes.size()) {
      next = std::min(next, keyTimes[nextKey]);
    }
    if (next <= deadline) {
      Arrive(next);
      now = next + 1;
    } else {
      now = deadline + 1;
    }
  }
};

class PacingTest : public LoopTest {
 protected:
  // The frames, each with its reading, and the dispatches, in order.
  std::vector<std::string> Run(bool lowPower, Timeline timeline) {
    options.lowPower = lowPower;
    platform::headless::SetCounterFrequency(1000);  // a period of 16 ticks
    std::int64_t shown = 0;
    platform::headless::SetClockReadHook([&] {
      shown = timeline.now;
      timeline.Read();
    });
    platform::headless::SetWaitHook(
        [&](platform::DeadlineClock, std::int64_t deadline) { timeline.Wait(deadline); });
    std::vector<std::string> frames;
    fake::TheLayers().onFrame = [&] { frames.push_back("frame at " + std::to_string(shown)); };
    EXPECT_EQ(RunMainLoop(), 0);
    std::vector<std::string> order;
    std::size_t frame = 0;
    for (const std::string& call : CallsAmong({"DispatchMessage", "RenderFrame"})) {
      order.push_back(call == "RenderFrame" ? frames[frame++] : call);
    }
    return order;
  }
};

TEST_F(PacingTest, LowPowerGivesTheBusyLoopsFramesAndHandlesKeysBeforeTheNextFrame) {
  // The first frame is at 1, then every 17 ticks: 18, 35, 52, ...
  const Timeline timelines[] = {
      {{}, 120},                           // the title screen: no key at all
      {{5, 17, 18, 30, 30, 51, 52}, 100},  // mid-wait, at the deadline, at a frame's reading
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 60},   // one after another
      {{34, 35, 36}, 35},                  // the quit at a frame's reading
  };
  for (const Timeline& timeline : timelines) {
    SCOPED_TRACE(::testing::Message() << "ends at " << timeline.end);
    ResetAll();
    const std::vector<std::string> busy = Run(false, timeline);
    EXPECT_TRUE(platform::headless::WaitsMade().empty()) << "the busy loop never waits";
    ResetAll();
    const std::vector<std::string> lowPower = Run(true, timeline);
    EXPECT_FALSE(platform::headless::WaitsMade().empty());
    EXPECT_EQ(lowPower, busy);
  }
}

// Without a hook a wait leaves the hand-set clock just past the deadline;
// with a message or a quit waiting, or when it fails, it returns at once.
TEST_F(LoopTest, HeadlessWaitPassesTheDeadlineOrReturnsAtOnce) {
  using platform::DeadlineClock;
  using platform::headless::WaitRecord;
  platform::headless::SetCounter(10);
  platform::WaitForMessageUntil(DeadlineClock::Counter, 500);
  EXPECT_EQ(platform::CounterValue(), 501);
  platform::headless::SetMilliseconds(0xFFFFFFF0u);
  platform::WaitForMessageUntil(DeadlineClock::Milliseconds, 0xFFFFFFFF);
  EXPECT_EQ(platform::MillisecondsSinceStart(), 0u) << "across the wrap";
  const std::vector<WaitRecord> waits = {{DeadlineClock::Counter, 500},
                                         {DeadlineClock::Milliseconds, 0xFFFFFFFF}};
  EXPECT_EQ(platform::headless::WaitsMade(), waits);

  platform::headless::QueueKeyDown(platform::kKeySpace);
  platform::WaitForMessageUntil(DeadlineClock::Counter, 900);
  EXPECT_EQ(platform::headless::WaitsMade(), waits) << "no wait with a message waiting";
  platform::headless::ResetWindowing();  // the queue and the waits made
  platform::PostQuitMessage(0);
  platform::WaitForMessageUntil(DeadlineClock::Counter, 900);
  platform::headless::ResetWindowing();
  platform::headless::FailCall("WaitForMessageUntil");
  platform::WaitForMessageUntil(DeadlineClock::Counter, 900);
  EXPECT_EQ(platform::CounterValue(), 501);
  EXPECT_TRUE(platform::headless::WaitsMade().empty());
}

TEST_F(LoopTest, ClockChoice) {
  platform::headless::SetCounterFrequency(1000);
  platform::headless::SetCounter(77);
  const FrameClock counter = ChooseFrameClock();
  EXPECT_TRUE(counter.useCounter);
  EXPECT_EQ(counter.period, 16u);
  EXPECT_EQ(counter.deadline, 77);

  platform::headless::SetCounterFrequency(0);
  platform::headless::SetMilliseconds(0xFFFFFFFFu);
  const FrameClock milliseconds = ChooseFrameClock();
  EXPECT_FALSE(milliseconds.useCounter);
  EXPECT_EQ(milliseconds.period, 16u);
  EXPECT_EQ(milliseconds.deadline, 0xFFFFFFFF) << "widened with zeros";
}

TEST_F(LoopTest, NoCounterWhenItsFrequencyCannotBeRead) {
  platform::headless::FailCall("CounterFrequency");
  EXPECT_FALSE(ChooseFrameClock().useCounter);
}

TEST_F(LoopTest, MessagesGoBeforeFrames) {
  platform::headless::SetClockReadHook(
      [now = std::int64_t{0}]() mutable { platform::headless::SetCounter(now += 100000); });
  platform::headless::QueueMessage(platform::MessageId::Paint);
  platform::headless::QueueMessage(platform::MessageId::Paint);
  int frame = 0;
  fake::TheLayers().onFrame = [&] {
    if (++frame == 1) {
      platform::headless::QueueMessage(platform::MessageId::Paint);
    } else {
      platform::PostQuitMessage(0);
    }
  };
  EXPECT_EQ(RunMainLoop(), 0);

  const std::vector<std::string> expected = {
      "CounterValue",                                    // the start reading
      "PollMessage",  "DispatchMessage",                 // one message per pass, no reading
      "PollMessage",  "DispatchMessage",                 //
      "PollMessage",  "CounterValue",    "RenderFrame",  // empty queue: a frame
      "PollMessage",  "DispatchMessage",                 // the message the frame posted
      "PollMessage",  "CounterValue",    "RenderFrame",  // quit requested here
      "PollMessage",  "DispatchMessage",                 // the quit, then the loop ends
  };
  EXPECT_EQ(CallsAmong({"PollMessage", "DispatchMessage", "CounterValue", "RenderFrame"}),
            expected);
}

TEST_F(LoopTest, QuitIsTranslatedAndDispatchedAndEndsTheLoop) {
  platform::headless::SetClockReadHook(
      [now = std::int64_t{0}]() mutable { platform::headless::SetCounter(now += 100000); });
  fake::TheLayers().onFrame = [] { platform::PostQuitMessage(5); };
  EXPECT_EQ(RunMainLoop(), 5) << "the exit code is the quit message's";
  EXPECT_EQ(fake::TheLayers().framesRun, 1);
  const std::vector<std::string> tail = {"RenderFrame", "PollMessage", "TranslateMessage",
                                         "DispatchMessage"};
  const std::vector<std::string> calls = CallsAmong(
      {"RenderFrame", "PollMessage", "TranslateMessage", "DispatchMessage", "CounterValue"});
  ASSERT_GE(calls.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()), tail);
}

// Escape during play: the shutdown runs inside the key-down and no frame
// follows it, however far past the deadline the clock is.
TEST_F(LoopTest, NoFrameAfterTheShutdown) {
  ASSERT_EQ(InitApplication(platform::ProgramInstance(), platform::ShowCommand::Default), 1);
  platform::headless::SetClockReadHook(
      [now = std::int64_t{0}]() mutable { platform::headless::SetCounter(now += 100000); });
  fake::TheLayers().onFrame = [] {
    if (fake::TheLayers().framesRun == 3) {
      platform::headless::QueueKeyDown(platform::kKeyEscape);
    }
  };
  EXPECT_EQ(RunMainLoop(), 0);
  EXPECT_EQ(fake::TheLayers().framesRun, 3);
  const std::vector<std::string> calls = CallsAmong({"RenderFrame", "ReleaseDisplay"});
  EXPECT_EQ(calls.back(), "ReleaseDisplay");
  EXPECT_TRUE(platform::headless::MainWindowState().destroyed);
  EXPECT_TRUE(platform::headless::MessageBoxesShown().empty());
}

// F11 and Alt+Enter switch the window between frames of the running loop:
// every frame still runs, the game goes on, and the key-downs reach the game,
// F11 as a key-down and Alt+Enter as a system key-down, clearing the arrow.
// With the toggle switched off they are only those plain keys.
TEST_F(LoopTest, TheWindowSwitchesBetweenFramesAndTheGameGoesOn) {
  using platform::WindowMode;
  struct Case {
    bool toggle;
    std::vector<std::pair<WindowMode, int>> seen;  // each frame's window mode and left arrow
    int switches;
  };
  const Case cases[] = {
      {true,
       {{WindowMode::FullScreen, 0},
        {WindowMode::FullScreen, 1},
        {WindowMode::Framed, 0},
        {WindowMode::Framed, 1},
        {WindowMode::FullScreen, 0},
        {WindowMode::FullScreen, 0}},
       2},
      {false,
       {{WindowMode::FullScreen, 0},
        {WindowMode::FullScreen, 1},
        {WindowMode::FullScreen, 0},
        {WindowMode::FullScreen, 1},
        {WindowMode::FullScreen, 0},
        {WindowMode::FullScreen, 0}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle ? "with the toggle" : "without the toggle");
    ResetAll();
    options.fullScreenToggle = c.toggle;
    ASSERT_EQ(InitApplication(platform::ProgramInstance(), platform::ShowCommand::Default), 1);
    platform::headless::SetClockReadHook(
        [now = std::int64_t{0}]() mutable { platform::headless::SetCounter(now += 100000); });
    const platform::headless::WindowState& window = platform::headless::MainWindowState();
    std::vector<std::pair<WindowMode, int>> seen;
    fake::TheLayers().onFrame = [&] {
      seen.emplace_back(window.mode, directionKeys.left);
      switch (fake::TheLayers().framesRun) {
        case 1:
        case 3:
          platform::headless::QueueKeyDown(platform::kKeyLeft);
          break;
        case 2:
          platform::headless::QueueKeyDown(platform::kKeyF11);
          break;
        case 4:
          platform::headless::QueueMessage(platform::MessageId::SystemKeyDown, platform::kKeyReturn,
                                           1 | platform::kKeyAltFlag);
          break;
        case 5:
          platform::headless::QueueKeyDown(platform::kKeyF11, /*repeat=*/true);
          platform::headless::QueueMessage(platform::MessageId::SystemKeyDown, platform::kKeyReturn,
                                           1);
          platform::headless::QueueKeyDown(platform::kKeyReturn);
          break;
        default:
          platform::PostQuitMessage(0);
      }
    };
    gameState.score = 120;
    EXPECT_EQ(RunMainLoop(), 0);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(window.modeSwitches, c.switches);
    EXPECT_EQ(gameState.score, 120u);
    EXPECT_FALSE(window.destroyed);
  }
}

}  // namespace

}  // namespace grindo
