#include <utility>

#include "platform/headless/faults.h"
#include "platform/headless/headless_internals.h"
#include "platform/message_box.h"

namespace grindo {

namespace platform {

bool ShowMessageBox(const char* text, const char* title) {
  if (headless::RecordCall("ShowMessageBox")) {
    return false;
  }
  auto& windowing = headless::TheWindowing();
  windowing.boxes.push_back(
      headless::ShownMessageBox{text != nullptr ? text : "", title != nullptr ? title : ""});
  if (windowing.boxHook) {
    // A copy: the hook may set a new one while it runs.
    const std::function<void()> hook = windowing.boxHook;
    hook();
  }
  return true;
}

namespace headless {

const std::vector<ShownMessageBox>& MessageBoxesShown() {
  return TheWindowing().boxes;
}

void SetMessageBoxHook(std::function<void()> hook) {
  TheWindowing().boxHook = std::move(hook);
}

}  // namespace headless
}  // namespace platform

}  // namespace grindo
