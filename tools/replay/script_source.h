#pragma once

#include <memory>
#include <string>

#include "demo/replay_script.h"

namespace grindo {

// The frames the replay tool runs: a script file's, or those of a script
// shared as a link (#replay=...). Either is checked whole when opened, so
// that a bad one prints no trace at all.
class ScriptSource {
 public:
  bool OpenFile(const char* path, std::string& problem);
  // A whole link, its fragment or the fragment's text after '#'.
  bool OpenLink(const char* link, std::string& problem);

  // The next frame's messages; false after the last one (or with problem set).
  bool NextFrame(std::string& messages, std::string& problem);

 private:
  ReplayScriptFile file_;
  std::string text_;                                 // a link's script
  std::unique_ptr<ReplayScriptReader> text_reader_;  // reads text_; null for a file
};

}  // namespace grindo
