// The browser page's game controllers, read once per refresh, as key
// messages, each with the time of the reading that posted it: the standard
// mapping's buttons and stick, and a pad missing from a reading as
// unplugged. The holding and repeat rules themselves are tested once for
// every backend (tests/platform/common/); these check that the page's
// readings reach them as such, at the right times.
#include "platform/web/web_gamepad.h"
#include "tests/platform/common/posted_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grindo {

namespace {

using platform::MessageId;
using platform::web::TakePads;

std::vector<std::string>& Posted() {
  static std::vector<std::string> posted;
  return posted;
}

// The time of the reading being taken.
std::uint64_t& ReadingTime() {
  static std::uint64_t ms = 0;
  return ms;
}

void Post(MessageId id, std::uintptr_t key, std::intptr_t lParam) {
  Posted().push_back(std::to_string(ReadingTime()) + " " + test::PostedKey(id, key, lParam));
}

constexpr int kA = 1 << 0;
constexpr int kBack = 1 << 8;
constexpr int kStart = 1 << 9;
constexpr int kDpadLeft = 1 << 14;
constexpr int kDpadRight = 1 << 15;

// Reads one pad (id 0) at each step and answers what was posted, each key
// after the time of the reading that posted it.
struct Step {
  std::uint64_t ms;
  int buttons;
  int x = 0;
  int y = 0;
  bool plugged = true;
};

std::vector<std::string> Play(const std::vector<Step>& steps) {
  Posted().clear();
  for (const Step& step : steps) {
    const GrindoPadState pad{0, step.buttons, step.x, step.y};
    ReadingTime() = step.ms;
    TakePads(&pad, step.plugged ? 1 : 0, step.ms, Post);
  }
  // Leaves nothing held for the next case.
  ReadingTime() = 1000000;
  TakePads(nullptr, 0, 1000000, Post);
  std::vector<std::string> posted = Posted();
  return posted;
}

using Lines = std::vector<std::string>;

// One reading each refresh (every 16 ms) from `from` up to `to`, of the same
// buttons and stick.
std::vector<Step> Held(std::uint64_t from, std::uint64_t to, int buttons, int x = 0, int y = 0) {
  std::vector<Step> steps;
  for (std::uint64_t ms = from; ms < to; ms += 16) {
    steps.push_back({ms, buttons, x, y});
  }
  return steps;
}

std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

TEST(WebGamepad, ButtonsAreTheDesktopsKeys) {
  EXPECT_EQ(Play({{0, kA}, {16, 0}, {32, kStart}, {48, kStart | kA}, {64, 0}, {80, kBack}}),
            (Lines{"0 down Space", "16 up Space", "32 down Space", "64 up Space", "80 down Escape",
                   "1000000 up Escape"}));
}

// A held button is one key-down however long it is held, read at every
// refresh (a repeated space bar would restart the music 30 times a second);
// a held d-pad direction repeats as a held key does, at the first reading
// after each repeat's time.
TEST(WebGamepad, AHeldButtonGoesDownOnceAHeldDirectionRepeats) {
  struct Case {
    const char* what;
    int buttons;
    Lines keys;
  };
  const Case cases[] = {
      {"A", kA, {"0 down Space", "1008 up Space"}},
      {"Start", kStart, {"0 down Space", "1008 up Space"}},
      {"Back", kBack, {"0 down Escape", "1008 up Escape"}},
      {"A and Start", kA | kStart, {"0 down Space", "1008 up Space"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Play(Then(Held(0, 1008, c.buttons), {{1008, 0}})), c.keys);
  }
  EXPECT_EQ(Play(Then(Held(0, 400, kDpadLeft), {{400, 0}})),
            (Lines{"0 down Left", "256 repeat Left", "288 repeat Left", "320 repeat Left",
                   "352 repeat Left", "384 repeat Left", "400 up Left"}));
  // A pressed while a direction is held: the space bar once, and the
  // direction stops repeating, as a keyboard's last key takes the repeat.
  EXPECT_EQ(Play(Then(Then(Held(0, 272, kDpadRight), Held(272, 800, kDpadRight | kA)), {{800, 0}})),
            (Lines{"0 down Right", "256 repeat Right", "272 down Space", "800 up Right",
                   "800 up Space"}));
}

TEST(WebGamepad, TheStickPressesPastTheDeadZoneAndLetsGoBelowLess) {
  EXPECT_EQ(Play({{0, 0, -7999}, {16, 0, -8000}, {32, 0, -6000}, {48, 0, -5999}, {64, 0, 9000}}),
            (Lines{"16 down Left", "48 up Left", "64 down Right", "1000000 up Right"}));
}

// Each axis steers its own way (x to the right, y down, as the standard
// mapping gives them) and holds its key, repeating, until the reading in
// which the stick came back.
TEST(WebGamepad, TheStickSteersAlongItsOwnAxisUntilItComesBack) {
  struct Case {
    const char* what;
    int x;
    int y;
    const char* key;
  };
  const Case cases[] = {
      {"right", 20000, 0, "Right"},
      {"left", -20000, 0, "Left"},
      {"down", 0, 20000, "Down"},
      {"up", 0, -20000, "Up"},
      {"right and a little down", 20000, 9000, "Right"},
      {"down and a little left", -9000, 20000, "Down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string key = c.key;
    EXPECT_EQ(Play(Then(Held(0, 304, 0, c.x, c.y), {{304, 0}})),
              (Lines{"0 down " + key, "256 repeat " + key, "288 repeat " + key, "304 up " + key}));
  }
}

TEST(WebGamepad, AnUnpluggedPadLetsGoOfWhatItHeld) {
  EXPECT_EQ(Play({{0, kA | kDpadLeft}, {16, kA | kDpadLeft}, {32, 0, 0, 0, false}}),
            (Lines{"0 down Left", "0 down Space", "32 up Left", "32 up Space"}));
}

}  // namespace

}  // namespace grindo
