/*
 * Brings the game, the shell, the layers and the headless platform back to their starting state,
 * so that no test sees what an earlier one left.
 */
#include "tests/app/headless_records.h"

#include "app/application.h"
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

void ResetHeadlessRecords() {
  // Planned faults are lifted before the other resets run, and call recording is off before the
  // windows and clocks are reset.
  platform::headless::ResetFaults();
  platform::headless::ClearCallLog();
  platform::headless::SetCallRecording(false);
  platform::headless::ResetWindowing();
  platform::headless::ResetClocks();
  ResetGameRecords();
  ResetApplicationRecords();
  ResetDisplayRecords();
  platform::headless::ResetDisplayCounters();
  ResetSoundEffects();
  platform::headless::ResetHeadlessSound();
  ResetMusicRecords();
  platform::headless::ResetMusicPlatform();
}

}  // namespace grindo
