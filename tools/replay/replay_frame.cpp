/*
 * Wraps the game's display and frame calls for the replay tool, handing a start-up failure on from
 * the shared pendingError.
 */
#include "tools/replay/replay_frame.h"

#include "frame/frame.h"
#include "game/pending_error.h"
#include "platform/headless/headless_display.h"
#include "video/display.h"

namespace grindo {

const char* OpenReplayDisplay() {
  pendingError = nullptr;
  if (InitDisplay(nullptr) == 0 || LoadSprites() == 0) {
    const char* text = pendingError;
    // Cleared once taken, so the failure is reported by the return value alone.
    pendingError = nullptr;
    return text;
  }
  return nullptr;
}

void RunReplayFrame() {
  RenderFrame();
}

platform::headless::PngWrite WriteReplayFrame(const std::string& path) {
  return platform::headless::WritePresentedFramePng(path.c_str());
}

void CloseReplayDisplay() {
  ReleaseDisplay();
}

}  // namespace grindo
