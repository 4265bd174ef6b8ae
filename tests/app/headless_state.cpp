/*
 * Brings the process-wide records of the game's layers and of the headless platform back to their
 * start in one call, so that a test does not see what an earlier one left behind.
 */
#include "tests/app/headless_state.h"

#include "app/shell/application.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "game/game_state.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_music.h"
#include "platform/headless/headless_sound.h"
#include "platform/headless/headless_window.h"
#include "video/display.h"

namespace grindo {

void ResetHeadlessState() {
  // Goes first, so that no later reset runs with a fault still injected.
  platform::headless::ResetFaults();
  platform::headless::ClearCallLog();
  platform::headless::SetCallRecording(false);
  platform::headless::ResetWindowing();
  platform::headless::ResetClocks();
  ResetGameState();
  ResetApplicationState();
  ResetDisplayState();
  platform::headless::ResetDisplayCounters();
  ResetSoundEffects();
  platform::headless::ResetHeadlessSound();
  ResetMusicState();
  platform::headless::ResetMusicPlatform();
}

}  // namespace grindo
