#include "tools/replay/replay_input.h"

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "tests/game/sound_recorder.h"
#include "tools/replay/replay_frame.h"

namespace grindo {

namespace {

struct Flags {
  int right, left, down, up;
  bool operator==(const Flags&) const = default;
};

Flags HeldFlags() {
  return {directionKeys.right, directionKeys.left, directionKeys.down, directionKeys.up};
}

// Each message sets all four flags: at most the pressed arrow's stays set.
TEST(ReplayInput, MessagesSetTheFlagsLikeTheWindowProcedure) {
  struct Case {
    char message;
    Flags flags;
    bool musicPlay;
  };
  const Case cases[] = {
      {'R', {1, 0, 0, 0}, false}, {'L', {0, 1, 0, 0}, false}, {'D', {0, 0, 1, 0}, false},
      {'U', {0, 0, 0, 1}, false}, {'x', {0, 0, 0, 0}, false}, {'S', {0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    ResetGameForTest();
    directionKeys = {1, 1, 1, 1};
    DeliverReplayMessage(c.message);
    EXPECT_EQ(HeldFlags(), c.flags) << c.message;
    EXPECT_EQ(gameState.playing, c.musicPlay ? 1 : 0) << c.message;
    EXPECT_EQ(RecordedSoundCallCount(), c.musicPlay ? 1 : 0) << c.message;
  }
}

// The space bar during a game changes nothing in the records; only the
// music starts again.
TEST(ReplayInput, SpaceDuringAGameOnlyRestartsTheMusic) {
  ResetGameForTest();
  DeliverReplayMessage('S');
  for (int frame = 0; frame < 40; ++frame) {
    RunReplayFrame();
  }
  const GameState before = gameState;
  ClearSoundCalls();
  DeliverReplayMessage('S');
  EXPECT_EQ(gameState.playerColumn, before.playerColumn);
  EXPECT_EQ(gameState.ghostX, before.ghostX);
  EXPECT_EQ(gameState.score, before.score);
  EXPECT_EQ(gameState.ghostPhase, before.ghostPhase);
  EXPECT_EQ(RecordedSoundCalls(), std::vector<SoundCall>{MusicPlayCall()});
}

TEST(ReplayInput, FrameRunsATitleFrameOrATick) {
  ResetGameForTest();
  gameState.score = 9;
  RunReplayFrame();  // title frame: the score goes into the record
  EXPECT_EQ(gameState.record, 9u);
  EXPECT_EQ(RecordedSoundCalls(), std::vector<SoundCall>{TempoCall(180)});
  gameState.playing = 1;
  ClearSoundCalls();
  RunReplayFrame();  // first tick: the start dot
  EXPECT_EQ(gameState.score, 1u);
  EXPECT_EQ(gameState.ghostPhase, 1);
}

}  // namespace

}  // namespace grindo
