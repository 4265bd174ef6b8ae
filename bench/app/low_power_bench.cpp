#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/options/options.h"
#include "app/program/game_layers.h"
#include "app/shell/shell_layers.h"
#include "app/shell/win_main.h"
#include "low_power_keys.h"
#include "platform/clock.h"
#include "platform/window.h"

// The real program, both ways in one run: the busy loop and the low-power
// loop, each a few times over, on the title screen and in play, with a key
// pressed at random moments all along. Each run is a child process of its
// own (the program starts and ends once per process), started from the data
// folder. Prints for each run and the medians over the runs: main-thread and
// whole-process CPU in percent of one core, the median frame interval, the
// 99th percentile and largest deviation of an interval from the period, and
// the time from a key press to the start of the next frame.
//
// Usage: bench_app_low_power_<backend> [RUNS [SECONDS]]
namespace grindo::bench {

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kSettleFrames = 30;  // after the space bar, before play is measured

struct RunResult {
  double titleCpu = 0;  // main thread, percent of one core
  double playCpu = 0;
  double titleProcessCpu = 0;  // every thread of the program
  double playProcessCpu = 0;
  double medianIntervalMs = 0;
  double p99DeviationMs = 0;
  double maxDeviationMs = 0;
  double keyMedianMs = 0;
  double keyP99Ms = 0;
  int keys = 0;
  int frames = 0;
};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) {
    return NAN;
  }
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[index];
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Phase {
  double thread = 0;
  double process = 0;
  std::int64_t wall = 0;
  bool on = false;
};

// What the frames of one run note.
struct Recorder {
  int phaseFrames = 0;
  int frame = 0;
  double ticksPerMs = 0;
  void (*realFrame)() = nullptr;
  std::vector<std::int64_t> starts;  // of the frames inside a phase
  std::vector<double> intervals;
  std::vector<double> keyLatencies;
  std::atomic<std::int64_t> pressedAt{0};
  Phase phase;
  RunResult result;
};

Recorder recorder;

void BeginPhase(std::int64_t now) {
  recorder.phase = Phase{ThreadCpuSeconds(), ProcessCpuSeconds(), now, true};
  recorder.starts.clear();
}

void EndPhase(std::int64_t now, double& threadCpu, double& processCpu) {
  const double wallSeconds =
      static_cast<double>(now - recorder.phase.wall) / (recorder.ticksPerMs * 1000.0);
  threadCpu = 100.0 * (ThreadCpuSeconds() - recorder.phase.thread) / wallSeconds;
  processCpu = 100.0 * (ProcessCpuSeconds() - recorder.phase.process) / wallSeconds;
  recorder.phase.on = false;
  for (std::size_t i = 1; i < recorder.starts.size(); ++i) {
    recorder.intervals.push_back(static_cast<double>(recorder.starts[i] - recorder.starts[i - 1]) /
                                 recorder.ticksPerMs);
  }
}

void NoteKeyLatency(std::int64_t now) {
  std::int64_t pressed = recorder.pressedAt.load();
  if (pressed != 0 && pressed <= now && recorder.pressedAt.compare_exchange_strong(pressed, 0)) {
    if (recorder.phase.on) {
      recorder.keyLatencies.push_back(static_cast<double>(now - pressed) / recorder.ticksPerMs);
    }
  }
}

void BenchFrame() {
  const std::int64_t now = platform::CounterValue();
  NoteKeyLatency(now);
  if (recorder.phase.on) {
    recorder.starts.push_back(now);
  }
  const int frame = ++recorder.frame;
  const int titleEnd = kWarmUpFrames + recorder.phaseFrames;
  const int playStart = titleEnd + kSettleFrames;
  const int playEnd = playStart + recorder.phaseFrames;
  if (frame == kWarmUpFrames) {
    StartRandomKeyPresses([](std::int64_t at) { recorder.pressedAt = at; });
    BeginPhase(now);
  } else if (frame == titleEnd) {
    EndPhase(now, recorder.result.titleCpu, recorder.result.titleProcessCpu);
    PressKeyNow(platform::kKeySpace);  // a game starts
  } else if (frame == playStart) {
    BeginPhase(now);
  } else if (frame == playEnd) {
    EndPhase(now, recorder.result.playCpu, recorder.result.playProcessCpu);
    StopRandomKeyPresses();
    PressKeyNow(platform::kKeyEscape);  // the program ends
  }
  recorder.realFrame();
}

RunResult RunOnce(bool lowPower, int seconds) {
  options.lowPower = lowPower;
  PrepareBackend();
  recorder.phaseFrames = seconds * 60;
  recorder.ticksPerMs = static_cast<double>(platform::CounterFrequency()) / 1000.0;
  ShellLayers layers = GameLayers();
  recorder.realFrame = layers.renderFrame;
  layers.renderFrame = BenchFrame;
  InstallShellLayers(layers);
  WinMain(platform::ProgramInstance(), nullptr, "", platform::ShowCommand::Default);
  StopRandomKeyPresses();

  RunResult& result = recorder.result;
  const double periodMs =
      static_cast<double>(platform::CounterFrequency() / 60) / recorder.ticksPerMs;
  std::vector<double> deviations;
  for (double interval : recorder.intervals) {
    deviations.push_back(std::fabs(interval - periodMs));
  }
  result.medianIntervalMs = Percentile(recorder.intervals, 0.5);
  result.p99DeviationMs = Percentile(deviations, 0.99);
  result.maxDeviationMs = Percentile(deviations, 1.0);
  result.keyMedianMs = Percentile(recorder.keyLatencies, 0.5);
  result.keyP99Ms = Percentile(recorder.keyLatencies, 0.99);
  result.keys = static_cast<int>(recorder.keyLatencies.size());
  result.frames = recorder.frame;
  return result;
}

// Runs one measurement in a child process; false when the child failed.
bool RunInChild(bool lowPower, int seconds, RunResult& result) {
  std::fflush(stdout);  // the child must not print what is buffered again
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    return false;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const RunResult measured = RunOnce(lowPower, seconds);
    const bool written = write(pipeEnds[1], &measured, sizeof measured) == sizeof measured;
    _exit(written ? 0 : 1);
  }
  close(pipeEnds[1]);
  const bool read = child > 0 && ::read(pipeEnds[0], &result, sizeof result) == sizeof result;
  close(pipeEnds[0]);
  int status = 0;
  if (child > 0) {
    waitpid(child, &status, 0);
  }
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Print(const char* label, const RunResult& r) {
  std::printf("%-16s %7.1f %7.1f %8.1f %8.1f %10.4f %9.3f %9.3f %8.2f %8.2f %5d\n", label,
              r.titleCpu, r.playCpu, r.titleProcessCpu, r.playProcessCpu, r.medianIntervalMs,
              r.p99DeviationMs, r.maxDeviationMs, r.keyMedianMs, r.keyP99Ms, r.keys);
}

RunResult Medians(const std::vector<RunResult>& runs) {
  const auto median = [&](double RunResult::*field) {
    std::vector<double> values;
    for (const RunResult& run : runs) {
      values.push_back(run.*field);
    }
    return Percentile(values, 0.5);
  };
  RunResult m;
  m.titleCpu = median(&RunResult::titleCpu);
  m.playCpu = median(&RunResult::playCpu);
  m.titleProcessCpu = median(&RunResult::titleProcessCpu);
  m.playProcessCpu = median(&RunResult::playProcessCpu);
  m.medianIntervalMs = median(&RunResult::medianIntervalMs);
  m.p99DeviationMs = median(&RunResult::p99DeviationMs);
  m.maxDeviationMs = median(&RunResult::maxDeviationMs);
  m.keyMedianMs = median(&RunResult::keyMedianMs);
  m.keyP99Ms = median(&RunResult::keyP99Ms);
  for (const RunResult& run : runs) {
    m.keys += run.keys;
  }
  return m;
}

}  // namespace

int Main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::printf("%d runs each way, %d s on the title screen and %d s in play each\n", runs, seconds,
              seconds);
  std::printf("%-16s %7s %7s %8s %8s %10s %9s %9s %8s %8s %5s\n", "", "title%", "play%", "proc-t%",
              "proc-p%", "median-ms", "p99dev", "maxdev", "key-med", "key-p99", "keys");
  std::vector<RunResult> busy;
  std::vector<RunResult> lowPower;
  for (int run = 0; run < runs; ++run) {
    for (bool mode : {false, true}) {
      RunResult result;
      if (!RunInChild(mode, seconds, result)) {
        std::fprintf(stderr, "run %d (%s) failed\n", run + 1, mode ? "low power" : "busy");
        return 1;
      }
      (mode ? lowPower : busy).push_back(result);
      Print(mode ? "low power" : "busy", result);
      std::fflush(stdout);
    }
  }
  std::printf("medians:\n");
  Print("busy", Medians(busy));
  Print("low power", Medians(lowPower));
  return 0;
}

}  // namespace grindo::bench

int main(int argc, char** argv) {
  return grindo::bench::Main(argc, argv);
}
