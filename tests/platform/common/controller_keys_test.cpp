// How game controllers hold keys, for every backend that reads them: the
// holding of one key by several sources, the held direction's repeat and the
// stick's turns. Each backend's test checks only its own events' mapping.
#include "platform/common/controller_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/stick_direction.h"
#include "tests/platform/common/posted_key.h"

namespace grindo {

namespace {

using platform::MessageId;
using platform::common::ControllerKeys;
using platform::common::PadButtonKey;
using platform::common::PadSource;
using platform::common::StickKey;
using Lines = std::vector<std::string>;

std::vector<std::string>& Posted() {
  static std::vector<std::string> posted;
  return posted;
}

std::uint64_t& Clock() {
  static std::uint64_t now = 0;
  return now;
}

std::uint64_t Now() {
  return Clock();
}

void Post(MessageId id, std::uintptr_t key, std::intptr_t lParam) {
  Posted().push_back(test::PostedKey(id, key, lParam));
}

class ControllerKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    Posted().clear();
    Clock() = 0;
  }

  // The button source at the time ms, pressed or let go.
  void Button(std::uint64_t ms, PadSource source, bool pressed, int pad = 0) {
    Clock() = ms;
    keys_.Hold(pad, source, pressed ? PadButtonKey(source) : 0, Now, Post);
  }
  // The stick at (x, y) at the time ms.
  void Stick(std::uint64_t ms, int x, int y, int pad = 0) {
    Clock() = ms;
    keys_.Hold(pad, PadSource::kStick, StickKey(x, y, keys_.Held(pad, PadSource::kStick)), Now,
               Post);
  }
  void Poll(std::uint64_t ms) {
    Clock() = ms;
    keys_.Repeat(Now, Post);
  }

  ControllerKeys keys_;
};

TEST_F(ControllerKeysTest, AHeldDirectionRepeatsAfter250MsThenEvery33) {
  Button(0, PadSource::kDpadLeft, true);
  for (std::uint64_t ms : {240, 250, 270, 283}) {
    Poll(ms);
  }
  // A late poll gets one repeat, not a burst of the missed ones.
  Poll(500);
  Poll(510);
  Button(520, PadSource::kDpadLeft, false);
  Poll(600);
  EXPECT_EQ(Posted(), (Lines{"down Left", "repeat Left", "repeat Left", "repeat Left", "up Left"}));
}

TEST_F(ControllerKeysTest, OnlyTheDirectionLastPressedRepeatsAndNoButtonDoes) {
  Button(0, PadSource::kDpadLeft, true);
  Button(100, PadSource::kDpadUp, true);
  Poll(300);  // Left's time is past, Up's not yet
  Poll(350);
  Button(360, PadSource::kButtonA, true);
  Poll(700);
  EXPECT_EQ(Posted(), (Lines{"down Left", "down Up", "repeat Up", "down Space"}));
}

TEST_F(ControllerKeysTest, TheStickTurnsOnlyWhenTheOtherAxisLeadsClearly) {
  Stick(0, 10000, 0);
  Stick(16, 10000, 13000);
  Stick(32, 10000, 15000);
  Stick(48, 0, 0);
  EXPECT_EQ(Posted(), (Lines{"down Right", "up Right", "down Down", "up Down"}));
}

TEST_F(ControllerKeysTest, TwoSourcesOfOneKeyHoldItUntilBothLetGo) {
  Button(0, PadSource::kDpadUp, true);
  Stick(16, 0, -20000);
  Button(32, PadSource::kDpadUp, false);
  Stick(48, 0, 0);
  // Two controllers: one key, held by both.
  Button(64, PadSource::kButtonA, true, 0);
  Button(80, PadSource::kButtonStart, true, 1);
  Button(96, PadSource::kButtonA, false, 0);
  Button(112, PadSource::kButtonStart, false, 1);
  EXPECT_EQ(Posted(), (Lines{"down Up", "up Up", "down Space", "up Space"}));
}

TEST_F(ControllerKeysTest, LettingGoOfAControllerOrOfAllReleasesWhatItHeld) {
  Button(0, PadSource::kDpadLeft, true, 0);
  Button(0, PadSource::kButtonBack, true, 1);
  keys_.LetGo(0, Post, true);
  keys_.LetGo(0, Post, true);  // unknown by now: nothing more
  keys_.LetGoAll(Post);
  keys_.LetGoAll(Post);
  Poll(1000);  // the released direction no longer repeats
  EXPECT_EQ(Posted(), (Lines{"down Left", "down Escape", "up Left", "up Escape"}));
}

}  // namespace

}  // namespace grindo
