// grindo-replay SCRIPT: runs the frames of a replay script without window or
// sound and prints one JSON line of the game's records after each frame.
// Exit 0 on success; 2, with nothing on standard output, for a bad command
// line, an unreadable script or a bad character in it.

#include <cstdio>
#include <string>

#include "tools/replay/replay_frame.h"
#include "tools/replay/replay_input.h"
#include "tools/replay/replay_script.h"
#include "tools/replay/replay_sound_recorder.h"
#include "tools/replay/trace_writer.h"

namespace {

constexpr int kExitBadInput = 2;

struct ReplayOptions {
  const char* scriptPath = nullptr;
  // Picture output (--frames DIR [--every N]) joins here once the real frame
  // runs on the headless display.
};

bool ParseArguments(int argc, char** argv, ReplayOptions& options) {
  if (argc != 2) {
    return false;
  }
  options.scriptPath = argv[1];
  return true;
}

bool ReadWholeFile(const char* path, std::string& text) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    return false;
  }
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, got);
  }
  const bool failed = std::ferror(file) != 0;  // a directory fails here
  std::fclose(file);
  return !failed;
}

int RunScript(const ReplayScript& script) {
  std::string line;
  long long frame = 0;
  for (const std::string& messages : script.frameMessages) {
    ClearRecordedSoundCalls();
    for (char message : messages) {
      DeliverReplayMessage(message);
    }
    RunReplayFrame();
    line.clear();
    AppendTraceLine(line, frame++, RecordedSoundCalls());
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  ReplayOptions options;
  if (!ParseArguments(argc, argv, options)) {
    std::fprintf(stderr, "usage: grindo-replay SCRIPT\n");
    return kExitBadInput;
  }
  std::string text;
  if (!ReadWholeFile(options.scriptPath, text)) {
    std::fprintf(stderr, "grindo-replay: cannot read script '%s'\n", options.scriptPath);
    return kExitBadInput;
  }
  // The whole script is checked before the first frame, so a bad one prints
  // nothing on standard output.
  ReplayScript script;
  ReplayScriptError error;
  if (!ParseReplayScript(text, script, error)) {
    std::fprintf(stderr, "grindo-replay: %s\n",
                 DescribeReplayScriptError(options.scriptPath, error).c_str());
    return kExitBadInput;
  }
  return RunScript(script);
}
