#include <algorithm>
#include <chrono>
#include <random>

#include "low_power_keys.h"
#include "platform/common/deadline_wait.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_window.h"
#include "platform/window.h"

namespace grindo::bench {

namespace {

// The headless queue has one thread: a press is queued by the first clock
// reading at or after its time (the busy loop reads all the time), or by the
// wait, which sleeps only until the press is due.
struct Presses {
  bool on = false;
  std::int64_t due = 0;
  PressNoted noted;
  std::mt19937 random{12345};
};

Presses& ThePresses() {
  static Presses presses;
  return presses;
}

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ScheduleNext(std::int64_t from) {
  std::uniform_int_distribution<int> gap(50000, 250000);  // microseconds
  ThePresses().due = from + std::int64_t{gap(ThePresses().random)} * 1000;
}

void PressIfDue(std::int64_t now) {
  Presses& presses = ThePresses();
  if (presses.on && now >= presses.due) {
    presses.noted(now);
    platform::headless::QueueKeyDown(platform::kKeyLeft);
    ScheduleNext(now);
  }
}

void WaitForPressOrDeadline(platform::DeadlineClock /*clock*/, std::int64_t deadline) {
  for (;;) {
    const std::int64_t now = Now();
    if (now > deadline) {
      return;
    }
    if (ThePresses().on && now >= ThePresses().due) {
      PressIfDue(now);
      return;
    }
    const std::int64_t until = ThePresses().on ? std::min(deadline, ThePresses().due) : deadline;
    platform::common::SleepBeforeSpin(until - now);
  }
}

}  // namespace

void PrepareBackend() {
  platform::headless::UseRealClock(true);
  platform::headless::SetClockReadHook([] { PressIfDue(Now()); });
  platform::headless::SetWaitHook(WaitForPressOrDeadline);
}

void StartRandomKeyPresses(PressNoted noted) {
  ThePresses().noted = std::move(noted);
  ThePresses().on = true;
  ScheduleNext(Now());
}

void StopRandomKeyPresses() {
  ThePresses().on = false;
}

void PressKeyNow(std::uintptr_t key) {
  platform::headless::QueueKeyDown(key);
}

}  // namespace grindo::bench
