#pragma once

#include <functional>
#include <string>
#include <vector>

namespace grindo {

class BestScoreStore;

// The program as main runs it (demo files, WinMain, their closing), over the
// real screen, sound and music layers on the headless platform, from the
// current folder's data files. The clock is past the deadline at every
// reading, so frames follow each other as fast as they run; the rules' sound
// calls are kept as the replay tool's trace names them.
struct HeadlessGame {
  // Runs after each frame with its number (from 0), the frame's trace line
  // already taken; it may queue messages for the next frames.
  std::function<void(long long frame)> afterFrame;

  // Where the best score is kept when options.keepRecord asks for it, as
  // main hands its file; null: nowhere.
  BestScoreStore* keptRecord = nullptr;

  // The replay tool's trace line of every frame that ran.
  std::vector<std::string> trace;
  int exitCode = 0;

  // Resets every record and runs the program; false when the demo files
  // were refused (exitCode is then 2).
  bool Run();
};

// What grindo-replay prints for the script at path, one line per frame, run
// in this process on the headless display; empty with problem set for a
// script it refuses.
std::vector<std::string> ReplayTrace(const std::string& path, std::string& problem);

// The frame lines of a script as written (comments left out).
std::vector<std::string> FrameLines(const std::string& path);

}  // namespace grindo
