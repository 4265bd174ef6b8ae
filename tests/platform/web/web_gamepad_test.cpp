// The browser page's game controllers, read once per refresh, as key
// messages: the standard mapping's buttons and stick, and a pad missing
// from a reading as unplugged. The holding and repeat rules themselves are
// tested once for every backend (tests/platform/common/).
#include "platform/web/web_gamepad.h"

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

std::string Name(std::uintptr_t key) {
  switch (key) {
    case platform::kKeyLeft:
      return "Left";
    case platform::kKeyRight:
      return "Right";
    case platform::kKeyUp:
      return "Up";
    case platform::kKeyDown:
      return "Down";
    case platform::kKeySpace:
      return "Space";
    case platform::kKeyEscape:
      return "Escape";
    default:
      return std::to_string(key);
  }
}

void Post(MessageId id, std::uintptr_t key, std::intptr_t lParam) {
  std::string what = id == MessageId::KeyDown ? "down " : "up ";
  if ((lParam & platform::kKeyRepeatFlag) != 0) {
    what = "repeat ";
  }
  Posted().push_back(what + Name(key));
}

constexpr int kA = 1 << 0;
constexpr int kBack = 1 << 8;
constexpr int kStart = 1 << 9;
constexpr int kDpadLeft = 1 << 14;

// Reads one pad (id 0) at each step and answers what was posted.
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
    TakePads(&pad, step.plugged ? 1 : 0, step.ms, Post);
  }
  // Leaves nothing held for the next case.
  TakePads(nullptr, 0, 1000000, Post);
  std::vector<std::string> posted = Posted();
  return posted;
}

using Lines = std::vector<std::string>;

TEST(WebGamepad, ButtonsAreTheDesktopsKeys) {
  EXPECT_EQ(
      Play({{0, kA}, {16, 0}, {32, kStart}, {48, kStart | kA}, {64, 0}, {80, kBack}}),
      (Lines{"down Space", "up Space", "down Space", "up Space", "down Escape", "up Escape"}));
}

TEST(WebGamepad, TheStickPressesPastTheDeadZoneAndLetsGoBelowLess) {
  EXPECT_EQ(Play({{0, 0, -7999}, {16, 0, -8000}, {32, 0, -6000}, {48, 0, -5999}, {64, 0, 9000}}),
            (Lines{"down Left", "up Left", "down Right", "up Right"}));
}

TEST(WebGamepad, AnUnpluggedPadLetsGoOfWhatItHeld) {
  EXPECT_EQ(Play({{0, kA | kDpadLeft}, {16, 0, 0, 0, false}}),
            (Lines{"down Left", "down Space", "up Left", "up Space"}));
}

}  // namespace

}  // namespace grindo
