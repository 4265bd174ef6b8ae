// Any text must parse into frames or name a line within the text, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "demo/replay_script.h"

using namespace grindo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReplayScript script;
  ReplayScriptError error;
  if (ParseReplayScript(text, script, error)) {
    for (const auto& messages : script.frameMessages) {
      if (messages.find_first_not_of("LRUDSx") != std::string_view::npos) {
        std::abort();
      }
    }
    return 0;
  }
  if (error.line < 1 || static_cast<std::size_t>(error.line) > size + 1 ||
      !script.frameMessages.empty()) {
    std::abort();
  }
  // The message is dropped: the call is here to run on arbitrary errors.
  DescribeReplayScriptError("fuzz.script", error);
  return 0;
}
