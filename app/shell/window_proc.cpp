#include "app/shell/window_proc.h"

#include "app/shell/shutdown.h"
#include "game/key_input.h"
#include "game/sound_sink.h"

namespace grindo {

namespace {

GameKey GameKeyOf(std::uintptr_t key) {
  switch (key) {
    case platform::kKeyLeft:
      return GameKey::Left;
    case platform::kKeyRight:
      return GameKey::Right;
    case platform::kKeyUp:
      return GameKey::Up;
    case platform::kKeyDown:
      return GameKey::Down;
    case platform::kKeySpace:
      return GameKey::Space;
    default:
      return GameKey::Other;
  }
}

// lParam is not looked at: an auto-repeated key-down acts like the first.
void HandleKeyDown(platform::WindowHandle window, std::uintptr_t key) {
  if (key == platform::kKeyEscape) {
    // The destroy message (shutdown, quit request) is handled before this
    // returns; the steps below still run afterwards.
    platform::DestroyWindow(window);
  }
  // The space also acts during a game: the game goes on and only the music
  // starts again. A space that arrives after the shutdown (from the error
  // box's modal loop) must not ask the released music to play.
  if (TakeGameKey(GameKeyOf(key)) && !ApplicationShutDown()) {
    InstalledSoundSink().MusicPlay();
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
  TakeGameKey(GameKey::Other);
  return platform::DefaultWindowProcedure(window, id, wParam, lParam);
}

}  // namespace grindo
