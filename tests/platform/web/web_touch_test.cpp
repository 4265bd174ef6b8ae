// The steering finger on the browser page, read as one more controller: a
// drag is the stick, a touch that never steered is a tap on A where the
// game waits for the space bar.
#include "platform/web/web_touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/web_gamepad.h"
#include "tests/platform/common/posted_key.h"

namespace grindo {

namespace {

using platform::MessageId;
namespace web = platform::web;

std::vector<std::string>& Posted() {
  static std::vector<std::string> posted;
  return posted;
}

void Post(MessageId id, std::uintptr_t key, std::intptr_t lParam) {
  Posted().push_back(test::PostedKey(id, key, lParam));
}

// One step of the finger, then the refresh's read of the pads at `ms`.
struct Step {
  enum Kind { kDown, kMove, kUp, kUpAtTitle, kRead } kind;
  double x = 0;
  double y = 0;
  std::uint64_t ms = 0;
};

using Lines = std::vector<std::string>;

Lines Play(const std::vector<Step>& steps) {
  Posted().clear();
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::kDown:
        web::TouchDown(step.x, step.y);
        break;
      case Step::kMove:
        web::TouchMove(step.x, step.y);
        break;
      case Step::kUp:
      case Step::kUpAtTitle:
        web::TouchUp(step.kind == Step::kUpAtTitle);
        break;
      case Step::kRead: {
        GrindoPadState pad{};
        const int count = web::ReadTouchPad(pad);
        web::TakePads(&pad, count, step.ms, Post);
        break;
      }
    }
  }
  web::TouchUp(false);
  web::TakePads(nullptr, 0, 1000000, Post);
  return Posted();
}

constexpr auto kDown = Step::kDown;
constexpr auto kMove = Step::kMove;
constexpr auto kUp = Step::kUp;
constexpr auto kUpAtTitle = Step::kUpAtTitle;
constexpr auto kRead = Step::kRead;

TEST(WebTouch, ATapAtTheTitleIsOneSpaceBarPress) {
  EXPECT_EQ(Play({{kDown, 100, 100},
                  {kRead, 0, 0, 0},
                  {kMove, 103, 102},
                  {kUpAtTitle},
                  {kRead, 0, 0, 16},
                  {kRead, 0, 0, 32},
                  {kRead, 0, 0, 48}}),
            (Lines{"down Space", "up Space"}));
}

TEST(WebTouch, ATapDuringPlayAndADragPressNoSpaceBar) {
  EXPECT_EQ(Play({{kDown, 100, 100}, {kUp}, {kRead, 0, 0, 0}, {kRead, 0, 0, 16}}), Lines{});
  EXPECT_EQ(Play({{kDown, 100, 100},
                  {kMove, 120, 100},
                  {kMove, 100, 100},
                  {kUpAtTitle},
                  {kRead, 0, 0, 0},
                  {kRead, 0, 0, 16}}),
            Lines{});
}

// The stick's dead zone is 8000 of 32767: a quarter of the reach.
TEST(WebTouch, ADragHoldsItsDirectionAndRepeatsLikeAHeldKeyUntilTheFingerLifts) {
  const double dead = web::kTouchReach * 8000 / 32767;
  EXPECT_EQ(Play({{kDown, 200, 200},
                  {kMove, 200 + dead - 0.5, 200},
                  {kRead, 0, 0, 0},
                  {kMove, 200 + dead + 0.5, 200},
                  {kRead, 0, 0, 16},
                  {kRead, 0, 0, 266},
                  {kUp},
                  {kRead, 0, 0, 282}}),
            (Lines{"down Right", "repeat Right", "up Right"}));
}

// Far past the reach the point of reference follows the finger: turning up
// takes a move of one or two reaches, not back past where the drag began.
TEST(WebTouch, ATurnTakesAShortMoveWhereverTheFingerHasGot) {
  const double reach = web::kTouchReach;
  EXPECT_EQ(Play({{kDown, 100, 300},
                  {kMove, 400, 300},
                  {kRead, 0, 0, 0},
                  {kMove, 400, 300 - 1.3 * reach},
                  {kRead, 0, 0, 16},
                  {kMove, 400 - 2 * reach, 300 - 1.3 * reach},
                  {kRead, 0, 0, 32}}),
            (Lines{"down Right", "up Right", "down Up", "up Up", "down Left", "up Left"}));
}

TEST(WebTouch, TheFingerSharesNoKeyHoldingWithAPad) {
  GrindoPadState pad{};
  web::TouchDown(0, 0);
  ASSERT_EQ(web::ReadTouchPad(pad), 1);
  EXPECT_EQ(pad.id, web::kTouchPadId);
  web::TouchUp(false);
  EXPECT_EQ(web::ReadTouchPad(pad), 0);
}

}  // namespace

}  // namespace grindo
