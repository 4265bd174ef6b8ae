// What the browser page asks of the program itself (built into the page's
// program only): the recording so far, on demand, and whether the game
// waits for the space bar (the title), where a tap means that key.
#include "app/demo_session.h"
#include "game/game_state.h"

extern "C" void grindo_web_flush_recording() {
  grindo::FlushDemoRecording();
}

extern "C" int grindo_web_waits_for_space() {
  return grindo::gameState.playing == 0 ? 1 : 0;
}
