#include "game/sound_sink.h"

#include <gtest/gtest.h>

#include "game/game_rules.h"
#include "game/game_state.h"
#include "tests/game/sound_recorder.h"

namespace grindo {

namespace {

using enum SoundId;

// The rules speak to whichever sink is installed at the moment of the
// request; with none (null) they go on in silence and change the same records.
TEST(SoundSink, TheRulesReportToTheSinkInstalledNowAndGoOnWithoutOne) {
  ResetGameForTest();
  InstallSoundSink(nullptr);
  PrepareNewGame();
  TickGame();  // eats the start dot, unheard
  EXPECT_EQ(gameState.score, 1u);
  EXPECT_EQ(RecordedSoundCallCount(), 0);

  InstallSoundRecorder();
  maze[1][10] = CellValue(CellKind::Dot);
  ++gameState.dotsLeft;
  TickGame();
  EXPECT_EQ(gameState.score, 2u);
  EXPECT_EQ(RecordedSoundCalls(), std::vector<SoundCall>{EffectCall(Drip)});
}

}  // namespace

}  // namespace grindo
