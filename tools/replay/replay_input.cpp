#include "tools/replay/replay_input.h"

#include "demo/script_letters.h"
#include "game/game_state.h"
#include "game/sound_sink.h"

namespace grindo {

namespace {

void SetArrowFlags(bool right, bool left, bool down, bool up) {
  directionKeys.right = right ? 1 : 0;
  directionKeys.left = left ? 1 : 0;
  directionKeys.down = down ? 1 : 0;
  directionKeys.up = up ? 1 : 0;
}

}  // namespace

// Every key-down sets all four flags from its key, so at most the pressed
// arrow's flag is set; every other message clears all four. The space bar
// starts a game, or only restarts the music while one runs.
void DeliverReplayMessage(char message) {
  SetArrowFlags(message == kScriptRight, message == kScriptLeft, message == kScriptDown,
                message == kScriptUp);
  if (message == kScriptSpace) {
    gameState.playing = 1;
    InstalledSoundSink().MusicPlay();
  }
}

}  // namespace grindo
