#include "app/shell/window_proc.h"

#include "app/shell/shutdown.h"
#include "game/game_state.h"
#include "game/sound_sink.h"

namespace grindo {

namespace {

void ClearDirectionKeys() {
  directionKeys.left = 0;
  directionKeys.right = 0;
  directionKeys.up = 0;
  directionKeys.down = 0;
}

// lParam is not looked at: an auto-repeated key-down acts like the first.
void HandleKeyDown(platform::WindowHandle window, std::uintptr_t key) {
  if (key == platform::kKeyEscape) {
    // The destroy message (shutdown, quit request) is handled before this
    // returns; the steps below still run afterwards.
    platform::DestroyWindow(window);
  }
  // Every key-down sets all four, so at most the pressed arrow's flag is set.
  directionKeys.left = key == platform::kKeyLeft ? 1 : 0;
  directionKeys.right = key == platform::kKeyRight ? 1 : 0;
  directionKeys.up = key == platform::kKeyUp ? 1 : 0;
  directionKeys.down = key == platform::kKeyDown ? 1 : 0;
  if (key == platform::kKeySpace) {
    // Also during a game: the game goes on and only the music starts again.
    gameState.playing = 1;
    // A space that arrives after the shutdown (from the error box's modal
    // loop) must not ask the released music to play.
    if (!ApplicationShutDown()) {
      InstalledSoundSink().MusicPlay();
    }
  }
}

}  // namespace

std::intptr_t WindowProc(platform::WindowHandle window, platform::MessageId id,
                         std::uintptr_t wParam, std::intptr_t lParam) {
  if (id == platform::MessageId::Destroy) {
    ShutdownApplication();
    platform::PostQuitMessage(0);
    return 0;
  }
  if (id == platform::MessageId::KeyDown) {
    HandleKeyDown(window, wParam);
    return 0;
  }
  // Any other message, a key-up or a character included, drops the held arrow.
  ClearDirectionKeys();
  return platform::DefaultWindowProcedure(window, id, wParam, lParam);
}

}  // namespace grindo
