#pragma once

#include <memory>
#include <string>

#include "platform/window.h"

namespace grindo {

class ScriptSource;

// The message the keyboard would give for a script letter: a key-down of an
// arrow or the space bar, or for x another message (a key-up of nothing).
// Never translated: a recorded space bar's character message is its own x.
platform::Message MessageOfScriptLetter(char letter, platform::WindowHandle window);

// Plays a replay script in the real window: before each frame the script's
// messages go to the window procedure in place of the keyboard's, until the
// script ends; from then on the keyboard plays.
class DemoPlayer {
 public:
  DemoPlayer();
  DemoPlayer(const DemoPlayer&) = delete;
  DemoPlayer& operator=(const DemoPlayer&) = delete;
  ~DemoPlayer();

  // Opens the script and checks every line, as the replay tool does. False
  // with the replay tool's text of what is wrong (the line at fault named).
  bool Open(const std::string& path, std::string& problem);
  // The same for a script in memory (a shared game's); `name` stands for it
  // in a bad line's message.
  bool OpenText(std::string text, const std::string& name, std::string& problem);

  // Whether the script still plays: a frame of it is still to come.
  bool Playing() const { return script_ != nullptr; }

  // The coming frame's messages; false when the script has ended (or no
  // longer reads as it did when checked, with one line on standard error),
  // and the keyboard plays.
  bool NextFrame(std::string& messages);

  void Close();

  // What the keyboard and the desktop still say while a script plays:
  // Escape, a request to close the window, and the quit message.
  static bool Admits(const platform::Message& message);

 private:
  void ReadAhead();

  std::unique_ptr<ScriptSource> script_;  // null once the script has ended
  std::string next_;                      // the coming frame's messages
};

}  // namespace grindo
