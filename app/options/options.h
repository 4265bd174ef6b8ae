#pragma once

#include <string>

namespace grindo {

// What the player asked for on the command line or in the settings file. The
// defaults are the game as it always was: full screen, full loudness, the
// data files in the current folder, the busy frame loop, no demo, a best
// score that starts at 0 in every run.
enum class ScreenMode { FullScreen, Window };

struct Options {
  std::string dataDir = "";  // empty: the current folder
  ScreenMode screenMode = ScreenMode::FullScreen;
  int scale = 0;  // in a window; 0: the largest whole factor that fits 90 % of the desktop
  bool fullScreenToggle = true;  // F11 and Alt+Enter switch between the whole screen and a window
  int musicVolume = 100;         // 0 to 100; 100 is the game's own loudness
  int effectsVolume = 100;       // 0 to 100
  bool mute = false;
  bool lowPower = false;        // wait between frames instead of spinning
  bool keepRecord = false;      // the best score kept between runs (app/best_score/best_score.h)
  std::string recordFile = "";  // empty: no recording
  std::string playFile = "";    // empty: the keyboard plays
  // Where the paths were set: "FILE:LINE" of the settings file, empty for
  // the command line (or the default). A message about a path names it.
  std::string dataFrom = "";
  std::string recordFrom = "";
  std::string playFrom = "";

  bool operator==(const Options&) const = default;
};

// The options in force for this run; the defaults until the command line is read.
extern Options options;

// The start of a message about a value set at `from`: "FILE:LINE: " for the
// settings file, nothing for the command line.
std::string OriginOf(const std::string& from);

}  // namespace grindo
