#include "tools/replay/replay_input.h"

#include "demo/script_letters.h"
#include "game/key_input.h"
#include "game/sound_sink.h"

namespace grindo {

namespace {

GameKey GameKeyOf(char message) {
  switch (message) {
    case kScriptLeft:
      return GameKey::Left;
    case kScriptRight:
      return GameKey::Right;
    case kScriptUp:
      return GameKey::Up;
    case kScriptDown:
      return GameKey::Down;
    case kScriptSpace:
      return GameKey::Space;
    default:
      return GameKey::Other;
  }
}

}  // namespace

// The window procedure's rule (game/key_input.h): the space bar starts a
// game, or only restarts the music while one runs.
void DeliverReplayMessage(char message) {
  if (TakeGameKey(GameKeyOf(message))) {
    InstalledSoundSink().MusicPlay();
  }
}

}  // namespace grindo
