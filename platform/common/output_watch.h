#pragma once

#include <cstdint>

namespace grindo {

// Keeping the one output device playing when the sound server goes away.
//
// A device is lost when it says so (the backend's device-removed report) or
// when it stops pulling samples: the mixer counts the frames it mixes, and a
// count that stands still for about a second means nothing plays them. A
// new output is given longer to begin: a sound server may take the first
// buffer and ask for the next only a second or two later (PulseAudio's null
// sink does). A lost
// device is closed and the default output is opened again at once, then about
// once a second until one opens. The mixer is left as it is the whole time:
// its buffers, the voices' positions, the music and the volumes wait for the
// new device, so the music goes on where it stood.
namespace platform {

// What a backend does to the real device. Open and Close may take as long as
// the sound server makes them; the caller of TendOutput keeps them off any
// thread that must not wait.
class OutputPort {
 public:
  virtual ~OutputPort() = default;
  // Opens the default output at the mixer's format and starts it pulling.
  virtual bool Open() = 0;
  // Closes the open output (and lets go of its connection to the server).
  virtual void Close() = 0;
  // Whether the open output reported itself removed.
  virtual bool Removed() = 0;
};

// The pace of the watch and of the attempts, on the caller's millisecond clock.
inline constexpr int kOutputCheckMs = 100;
inline constexpr int kStillChecksForLoss = 10;      // about a second without a pulled sample
inline constexpr int kStillChecksBeforeStart = 50;  // a new output's first five seconds
// Pulled since its opening, this much shows an output plays: more than the
// first buffers a server takes at once.
inline constexpr std::uint64_t kFramesForStart = 4096;
inline constexpr int kOutputRetryMs = 1000;

// The decisions, without the device: fed what the device shows at each check.
class OutputWatch {
 public:
  enum class Step { Nothing, CloseLost, TryOpen };

  // Watches an output that has just opened, with the mixer's count as it
  // stands.
  explicit OutputWatch(std::uint64_t framesMixed) { Opened(framesMixed); }

  // One check, about every kOutputCheckMs. Counting still checks rather than
  // time keeps a pause of the whole program (a stopped process, a suspended
  // machine) from looking like a device that stopped pulling.
  Step Check(bool removed, std::uint64_t framesMixed, std::int64_t nowMs);
  // The closed device's replacement opened, or did not.
  void Reopened(std::uint64_t framesMixed);
  void OpenFailed(std::int64_t nowMs);

  bool Playing() const { return playing_; }
  int OpenAttempts() const { return openAttempts_; }

 private:
  void Opened(std::uint64_t framesMixed);

  bool playing_ = true;
  bool started_ = false;
  std::uint64_t openedAtFrames_ = 0;
  std::uint64_t lastFrames_ = 0;
  int stillChecks_ = 0;
  std::int64_t nextAttemptMs_ = 0;
  int openAttempts_ = 0;
};

// One check and what it calls for: a lost device closed (with one line on
// standard error), an attempt to open the output when one is due (and one line
// when it is back).
void TendOutput(OutputWatch& watch, OutputPort& port, std::uint64_t framesMixed,
                std::int64_t nowMs);

}  // namespace platform

}  // namespace grindo
