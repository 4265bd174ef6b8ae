#pragma once

#include <memory>
#include <string>

#include "demo/replay_script.h"

namespace grindo {

// The frames of a script to run: a script file's, or those of a script held
// in memory (one that came as a shared link). Either is checked whole when
// opened, so that a bad one runs no frame at all.
class ScriptSource {
 public:
  bool OpenFile(const char* path, std::string& problem);
  // Takes the text; `name` stands for it in a bad line's message.
  bool OpenText(std::string text, const std::string& name, std::string& problem);

  // The next frame's messages; false after the last one (or with problem set).
  bool NextFrame(std::string& messages, std::string& problem);

 private:
  ReplayScriptFile file_;
  std::string text_;
  std::unique_ptr<ReplayScriptReader> textReader_;  // reads text_; null for a file
};

}  // namespace grindo
