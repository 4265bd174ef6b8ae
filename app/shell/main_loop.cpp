#include "app/shell/main_loop.h"

#include "app/best_score/best_score.h"
#include "app/demo/demo_session.h"
#include "app/options/options.h"
#include "app/shell/application.h"
#include "app/shell/shell_layers.h"
#include "platform/clock.h"
#include "platform/frame_yield.h"
#include "platform/window.h"

namespace grindo {

namespace {

constexpr std::uint32_t kFramesPerSecond = 60;
constexpr std::uint32_t kMillisecondPeriod = 16;

}  // namespace

FrameClock ChooseFrameClock() {
  FrameClock clock;
  const std::int64_t frequency = platform::CounterFrequency();
  clock.useCounter = frequency != 0;
  if (clock.useCounter) {
    // The remainder is dropped: 1000 ticks per second give 16.
    clock.period = static_cast<std::uint32_t>(frequency / kFramesPerSecond);
  } else {
    clock.period = kMillisecondPeriod;
  }
  clock.deadline = ReadFrameClock(clock);
  return clock;
}

std::int64_t ReadFrameClock(const FrameClock& clock) {
  if (clock.useCounter) {
    return platform::CounterValue();
  }
  return static_cast<std::int64_t>(platform::MillisecondsSinceStart());
}

bool DeadlinePassed(const FrameClock& clock, std::int64_t now) {
  if (clock.useCounter) {
    return now > clock.deadline;
  }
  // Widened readings would stop comparing greater once the clock wraps; the
  // 32-bit difference keeps its sign across the wrap.
  const auto ahead = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(clock.deadline);
  return static_cast<std::int32_t>(ahead) > 0;
}

int RunMainLoop() {
  FrameClock clock = ChooseFrameClock();
  const bool waitBetweenFrames = options.lowPower;
  const platform::DeadlineClock deadlineClock =
      clock.useCounter ? platform::DeadlineClock::Counter : platform::DeadlineClock::Milliseconds;
  platform::Message message;
  int running = 1;
  while (running == 1) {
    if (platform::PollMessage(message)) {
      if (message.id == platform::MessageId::Quit) {
        running = 0;
      }
      if (!DemoTakesMessage(message)) {
        continue;  // the keyboard while a demo plays
      }
      // The quit message too is translated and dispatched, like any other.
      platform::TranslateMessage(message);
      platform::DispatchMessage(message);
      continue;  // messages go first: no frame in this pass
    }
    const std::int64_t now = ReadFrameClock(clock);
    if (!DeadlinePassed(clock, now)) {
      // Low power: the same rule, but the time until a message or the
      // deadline is slept through; the next pass asks the queue and the
      // clock again. Otherwise the loop busy-waits: no sleep (in a browser
      // page, which must hand back its thread, until the next refresh).
      if (waitBetweenFrames) {
        platform::WaitForMessageUntil(deadlineClock, clock.deadline);
      } else {
        platform::AwaitNextRefresh();
      }
      continue;
    }
    DemoBeforeFrame(ShellWindow());
    InstalledShellLayers().renderFrame();
    KeepBestScoreAfterFrame();
    // Anchored at this frame's own start reading: a late frame shifts the
    // rhythm instead of being made up by a burst.
    clock.deadline = now + clock.period;
  }
  return static_cast<int>(message.wParam);
}

}  // namespace grindo
