/*
 * Runs a game in two ways, through WinMain and through the replay tool's frame steps, and writes
 * one trace line per frame in the same form, so that tests can compare the two. Both ways reset
 * and use the same sound recorder, so one run must end before the next begins.
 */
#include "tests/app/headless_game.h"

#include <fstream>

#include "app/best_score/best_score.h"
#include "app/demo/demo_session.h"
#include "app/program/game_layers.h"
#include "app/shell/application.h"
#include "app/shell/win_main.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "demo/replay_script.h"
#include "frame/frame.h"
#include "game/game_state.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_music.h"
#include "platform/headless/headless_sound.h"
#include "platform/headless/headless_window.h"
#include "tests/app/headless_state.h"
#include "tools/replay/replay_frame.h"
#include "tools/replay/replay_input.h"
#include "tools/replay/replay_sound_recorder.h"
#include "tools/replay/trace_writer.h"
#include "video/display.h"

namespace grindo {

namespace {

ReplaySoundRecorder sounds;
// TracedFrame takes no argument, so it finds the current game here; Run sets it before the frames
// and clears it after.
HeadlessGame* running = nullptr;
long long framesRun = 0;

void TracedFrame() {
  RenderFrame();
  std::string line;
  AppendTraceLine(line, framesRun, sounds.Calls());
  // Cleared once the line is written, so sounds made by messages before the next frame count
  // towards that frame.
  sounds.Clear();
  running->trace.push_back(line);
  if (running->afterFrame) {
    // The hook gets the number of the frame just traced, from 0. A key it queues after frame 3
    // therefore belongs to frame 4.
    running->afterFrame(framesRun);
  }
  ++framesRun;
}

// Every record, and the rules' sound calls kept so far.
void ResetAll() {
  ResetHeadlessState();
  sounds.Clear();
}

}  // namespace

bool HeadlessGame::Run() {
  ResetAll();
  trace.clear();
  framesRun = 0;
  running = this;
  // Refused demo files end the run before WinMain is called, so no window is made.
  if (!OpenDemoFiles()) {
    exitCode = kExitDemoRefused;
    running = nullptr;
    return false;
  }
  if (keptRecord != nullptr) {
    StartBestScore(*keptRecord);
  }
  ShellLayers layers = GameLayers();
  layers.renderFrame = TracedFrame;
  layers.sounds = &sounds;
  InstallShellLayers(layers);
  // Each read moves the counter on by 1000000, so time depends on the number of reads and not on
  // the machine's speed.
  platform::headless::SetClockReadHook([reading = std::int64_t{0}]() mutable {
    platform::headless::SetCounter(reading += 1000000);
  });
  exitCode = WinMain(platform::ProgramInstance(), nullptr, "", platform::ShowCommand::Default);
  CloseDemoFiles();
  StopBestScore();
  platform::headless::SetClockReadHook(nullptr);
  running = nullptr;
  return true;
}

std::vector<std::string> ReplayTrace(const std::string& path, std::string& problem) {
  std::vector<std::string> trace;
  ReplayScriptFile script;
  if (!script.Open(path.c_str(), problem)) {
    return trace;
  }
  // Done only after the script has opened, so a missing script leaves the records as they were.
  ResetAll();
  InstallSoundSink(&sounds);
  if (const char* failure = OpenReplayDisplay(); failure != nullptr) {
    problem = failure;
    return trace;
  }
  std::string messages;
  while (script.NextFrame(messages, problem)) {
    // Cleared before the messages, not after them, so that sounds a key sets off belong to this
    // frame's line, as in TracedFrame.
    sounds.Clear();
    for (char message : messages) {
      DeliverReplayMessage(message);
    }
    RunReplayFrame();
    std::string line;
    AppendTraceLine(line, static_cast<long long>(trace.size()), sounds.Calls());
    trace.push_back(line);
  }
  CloseReplayDisplay();
  InstallSoundSink(nullptr);
  return trace;
}

std::vector<std::string> FrameLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Only comment lines are dropped; empty lines and spaces stay as they are in the file.
    if (!line.starts_with("#")) {
      lines.push_back(line);
    }
  }
  return lines;
}

}  // namespace grindo
