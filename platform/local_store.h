#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace grindo {

// Small named texts the host keeps for this program between runs: the
// browser's local storage in a browser page (web/), memory on the headless
// twin (headless/). The desktop backend has none: the native game keeps its
// files itself (platform/file/), and nothing native links this.
//
// Each call is one synchronous step on the program's thread: nothing else of
// this program runs between two calls, but another copy of the program (a
// second tab) may.
namespace platform {

enum class LocalTextRead {
  kRead,      // `text` holds it
  kMissing,   // nothing is kept under that name
  kTooLarge,  // it is longer than maxBytes (`text` left empty)
  kFailed,    // the host refused to read (`problem` says why)
};

// Reads the text kept under `name` (as UTF-8) when it is at most maxBytes long.
LocalTextRead ReadLocalText(const char* name, std::size_t maxBytes, std::string& text,
                            std::string& problem);

// Keeps `text` under `name` in place of what was kept there. False, with why
// in `problem`, when the host refused it (storage disabled, full, ...); what
// was kept then stays as it was.
bool ReplaceLocalText(const char* name, std::string_view text, std::string& problem);

}  // namespace platform

}  // namespace grindo
