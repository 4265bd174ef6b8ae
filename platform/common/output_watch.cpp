/*
 * Notices from the mixer's frame count that an output has stopped pulling, then closes it and
 * tries to open another. Each TendOutput call passes the count to OutputWatch::Check, carries out
 * the returned step and reports an attempt through Reopened or OpenFailed. The watch has no lock
 * of its own, so its calls must not overlap.
 */
#include "platform/common/output_watch.h"

#include <cstdio>

namespace grindo {

namespace platform {

OutputWatch::Step OutputWatch::Check(bool removed, std::uint64_t framesMixed, std::int64_t nowMs) {
  if (!playing_) {
    return nowMs >= nextAttemptMs_ ? Step::TryOpen : Step::Nothing;
  }
  stillChecks_ = framesMixed == lastFrames_ ? stillChecks_ + 1 : 0;
  lastFrames_ = framesMixed;
  // Stays set until the next opening: opened at 10000, it turns true at 14096.
  started_ = started_ || framesMixed - openedAtFrames_ >= kFramesForStart;
  const int stillAllowed = started_ ? kStillChecksForLoss : kStillChecksBeforeStart;
  if (!removed && stillChecks_ < stillAllowed) {
    return Step::Nothing;
  }
  playing_ = false;
  nextAttemptMs_ = nowMs;  // the first attempt right after the close
  return Step::CloseLost;
}

void OutputWatch::Opened(std::uint64_t framesMixed) {
  playing_ = true;
  started_ = false;
  openedAtFrames_ = framesMixed;
  lastFrames_ = framesMixed;
  stillChecks_ = 0;
}

void OutputWatch::Reopened(std::uint64_t framesMixed) {
  ++openAttempts_;
  Opened(framesMixed);
}

void OutputWatch::OpenFailed(std::int64_t nowMs) {
  ++openAttempts_;
  nextAttemptMs_ = nowMs + kOutputRetryMs;
}

void TendOutput(OutputWatch& watch, OutputPort& port, std::uint64_t framesMixed,
                std::int64_t nowMs) {
  OutputWatch::Step step = watch.Check(port.Removed(), framesMixed, nowMs);
  if (step == OutputWatch::Step::CloseLost) {
    std::fprintf(stderr, "sound: the output device was lost; opening it again every second\n");
    std::fflush(stderr);
    port.Close();
    // Check has just made an attempt due at nowMs, so this returns TryOpen and the reopening
    // happens in the same call.
    step = watch.Check(false, framesMixed, nowMs);
  }
  if (step != OutputWatch::Step::TryOpen) {
    return;
  }
  if (!port.Open()) {
    watch.OpenFailed(nowMs);
    return;
  }
  watch.Reopened(framesMixed);
  std::fprintf(stderr, "sound: the output device is back\n");
  std::fflush(stderr);
}

}  // namespace platform

}  // namespace grindo
