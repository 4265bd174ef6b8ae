// grindo-replay [--data DIR] [--frames DIR [--every N]] SCRIPT | --link LINK:
// runs the frames of a replay script on the headless display, without window
// or sound, and prints one JSON line of the game's records after each frame.
// --link takes the script from a shared game's link (or its #replay=
// fragment) in place of a file; a link that is damaged, of another format
// version, too long or inflating too far is refused like a bad script.
// --frames writes every Nth presented frame (default every one) as a PNG file;
// --data names the folder of the images (default: the tool's own folder).
// Exit 0 on success; 2, with nothing on standard output, for a bad command
// line, a script that is missing, no regular file, unreadable, or holds a bad
// character or an overlong line, or missing images when pictures are asked
// for; 1 when a picture or the trace cannot be written (at the first failed
// write). The script is read as a stream, twice: checked whole, then run.

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "demo/replay_script.h"
#include "demo/script_source.h"
#include "demo/share_link.h"
#include "platform/common/printable_text.h"
#include "platform/file/standard_streams.h"
#include "tools/replay/replay_frame.h"
#include "tools/replay/replay_input.h"
#include "tools/replay/replay_sound_recorder.h"
#include "tools/replay/trace_writer.h"

namespace grindo {

namespace {

constexpr int kExitBadInput = 2;

constexpr int kExitWriteFailed = 1;

struct ReplayOptions {
  const char* scriptPath = nullptr;
  const char* link = nullptr;
  std::string framesDir;  // empty: no pictures
  long long every = 1;
  std::string dataDir;  // empty: the tool's own folder
};

bool ParseCount(const char* text, long long& count) {
  const char* end = text + std::strlen(text);
  const auto [rest, error] = std::from_chars(text, end, count);
  return error == std::errc() && rest == end && count > 0;
}

// False for a bad command line: with `problem` saying what is wrong when one
// option's value is, empty when the usage says it best.
bool ParseArguments(int argc, char** argv, ReplayOptions& options, std::string& problem) {
  bool everyGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--frames" && hasValue) {
      options.framesDir = argv[++i];
    } else if (argument == "--every" && hasValue) {
      everyGiven = true;
      if (!ParseCount(argv[++i], options.every)) {
        problem = "--every takes a whole number of frames above 0, not '" +
                  platform::PrintableText(argv[i]) + "'";
        return false;
      }
    } else if (argument == "--data" && hasValue) {
      options.dataDir = argv[++i];
    } else if (argument == "--link" && hasValue && options.link == nullptr) {
      options.link = argv[++i];
    } else if (argument.starts_with("--") || options.scriptPath != nullptr) {
      return false;
    } else {
      options.scriptPath = argv[i];
    }
  }
  const bool everyWithoutFrames = everyGiven && options.framesDir.empty();
  const bool oneScript = (options.scriptPath != nullptr) != (options.link != nullptr);
  return oneScript && !everyWithoutFrames;
}

std::string ToolFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

// Paths given on the command line are taken from the caller's folder; the
// images are then read from the data folder, which becomes the current one.
bool EnterDataFolder(ReplayOptions& options) {
  std::error_code error;
  if (!options.framesDir.empty()) {
    options.framesDir = std::filesystem::absolute(options.framesDir, error).string();
  }
  const std::string dataDir = options.dataDir.empty() ? ToolFolder() : options.dataDir;
  return !error && chdir(dataDir.c_str()) == 0;
}

std::string FramePath(const std::string& dir, long long frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06lld.png", frame);
  return dir + name;
}

// A shared game's script, decoded and checked whole like a file.
bool OpenLink(ScriptSource& script, const char* link, std::string& problem) {
  std::string text;
  return DecodeShareLink(link, text, problem) &&
         script.OpenText(std::move(text), "shared link", problem);
}

int TraceWriteFailed() {
  std::fprintf(stderr, "grindo-replay: cannot write the trace: %s\n", std::strerror(errno));
  return kExitWriteFailed;
}

// A picture that cannot be written, or a name in the pictures' folder that is
// not a regular file (a symbolic link, a FIFO), ends the run with one line.
bool WriteFrame(const std::string& dir, long long frame) {
  const std::string path = FramePath(dir, frame);
  switch (WriteReplayFrame(path)) {
    case platform::headless::PngWrite::kWritten:
      return true;
    case platform::headless::PngWrite::kNotRegular:
      std::fprintf(stderr,
                   "grindo-replay: '%s' is not a regular file: frames replace only their own\n",
                   platform::PrintableText(path).c_str());
      return false;
    case platform::headless::PngWrite::kFailed:
      break;
  }
  std::fprintf(stderr, "grindo-replay: cannot write frame %lld into '%s': %s\n", frame,
               platform::PrintableText(dir).c_str(), std::strerror(errno));
  return false;
}

// A trace that cannot be written ends the run at its first failed write.
int RunFrames(ScriptSource& script, const ReplayOptions& options, ReplaySoundRecorder& sounds) {
  std::string line;
  std::string messages;
  std::string problem;
  long long frame = 0;
  while (script.NextFrame(messages, problem)) {
    sounds.Clear();
    for (char message : messages) {
      DeliverReplayMessage(message);
    }
    RunReplayFrame();
    const bool wantPicture = !options.framesDir.empty() && frame % options.every == 0;
    if (wantPicture && !WriteFrame(options.framesDir, frame)) {
      return kExitWriteFailed;
    }
    line.clear();
    AppendTraceLine(line, frame++, sounds.Calls());
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) {
      return TraceWriteFailed();
    }
  }
  if (std::fflush(stdout) != 0) {
    return TraceWriteFailed();
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "grindo-replay: %s\n", platform::PrintableText(problem).c_str());
    return kExitBadInput;
  }
  return 0;
}

int RunScript(ScriptSource& script, const ReplayOptions& options) {
  ReplaySoundRecorder sounds;
  InstallSoundSink(&sounds);
  const int status = RunFrames(script, options, sounds);
  InstallSoundSink(nullptr);
  return status;
}

// Pictures need every image; a trace alone does not: without images the frame
// runs the same rules, animation and pose and only draws less.
bool OpenDisplay(const ReplayOptions& options) {
  const char* failure = OpenReplayDisplay();
  if (failure == nullptr) {
    return true;
  }
  const std::string dataDir = options.dataDir.empty() ? ToolFolder() : options.dataDir;
  std::fprintf(stderr, "grindo-replay: %s (data folder '%s')\n", failure,
               platform::PrintableText(dataDir).c_str());
  return options.framesDir.empty();
}

}  // namespace

}  // namespace grindo

using namespace grindo;

int main(int argc, char** argv) {
  platform::file::OpenClosedStandardStreams();
  ReplayOptions options;
  std::string problem;
  if (!ParseArguments(argc, argv, options, problem)) {
    if (!problem.empty()) {
      std::fprintf(stderr, "grindo-replay: %s\n", platform::PrintableText(problem).c_str());
    } else {
      std::fprintf(stderr,
                   "usage: grindo-replay [--data DIR] [--frames DIR [--every N]] SCRIPT | --link "
                   "LINK\n");
    }
    return kExitBadInput;
  }
  // The whole script is checked before the first frame, so a bad one prints
  // nothing on standard output.
  ScriptSource script;
  const bool opened = options.link != nullptr ? OpenLink(script, options.link, problem)
                                              : script.OpenFile(options.scriptPath, problem);
  if (!opened) {
    std::fprintf(stderr, "grindo-replay: %s\n", platform::PrintableText(problem).c_str());
    return kExitBadInput;
  }
  if (!EnterDataFolder(options)) {
    std::fprintf(stderr, "grindo-replay: cannot enter the data folder\n");
    return kExitBadInput;
  }
  if (!OpenDisplay(options)) {
    CloseReplayDisplay();
    return kExitBadInput;
  }
  const int status = RunScript(script, options);
  CloseReplayDisplay();
  return status;
}
