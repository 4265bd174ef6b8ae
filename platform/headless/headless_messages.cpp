#include <chrono>

#include "platform/common/deadline_wait.h"
#include "platform/common/display_lost.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_internals.h"
#include "platform/window.h"

namespace grindo {

namespace platform {
namespace headless {

void QueueMessage(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
  TheWindowing().queue.messages.push_back(Message{MainWindowHandle(), id, wParam, lParam});
}

void QueueKeyDown(std::uintptr_t key, bool repeat) {
  QueueMessage(MessageId::KeyDown, key, 1 | (repeat ? kKeyRepeatFlag : 0));
}

void QueueKeyUp(std::uintptr_t key) {
  QueueMessage(MessageId::KeyUp, key, 1);
}

void QueueCloseRequest() {
  QueueMessage(MessageId::Close);
}

void LoseDisplay() {
  common::EndOnLostDisplay();
}

std::size_t QueuedMessageCount() {
  return TheWindowing().queue.messages.size();
}

bool QuitRequested() {
  return TheWindowing().queue.quitRequested;
}

const std::vector<WaitRecord>& WaitsMade() {
  return TheWindowing().waits;
}

void SetWaitHook(std::function<void(DeadlineClock clock, std::int64_t deadline)> hook) {
  TheWindowing().waitHook = std::move(hook);
}

namespace {

bool MessageWaiting() {
  const common::MessageQueue& queue = TheWindowing().queue;
  return !queue.messages.empty() || queue.quitRequested;
}

// Nanoseconds from the real clock's reading to just past the deadline;
// negative once passed. The real clocks are the monotonic clock's
// nanoseconds and milliseconds, read here without the clock's hook.
std::int64_t NanosecondsLeft(DeadlineClock clock, std::int64_t deadline) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  if (clock == DeadlineClock::Counter) {
    return deadline - std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  }
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  const auto ahead =
      static_cast<std::uint32_t>(milliseconds) - static_cast<std::uint32_t>(deadline);
  return -std::int64_t{static_cast<std::int32_t>(ahead)} * 1000000;
}

// Nothing can post a message meanwhile (the queue has one thread), so the
// wait only sleeps.
void SleepPastDeadline(DeadlineClock clock, std::int64_t deadline) {
  for (std::int64_t left = NanosecondsLeft(clock, deadline); left >= 0;
       left = NanosecondsLeft(clock, deadline)) {
    common::SleepBeforeSpin(left);
  }
}

// By hand, the time slept through ends just past the deadline.
void StepPastDeadline(DeadlineClock clock, std::int64_t deadline) {
  if (clock == DeadlineClock::Counter) {
    SetCounter(deadline + 1);
  } else {
    SetMilliseconds(static_cast<std::uint32_t>(deadline + 1));
  }
}

}  // namespace

void RunModalLoop() {
  auto& messages = TheWindowing().queue.messages;
  while (!messages.empty()) {
    const Message message = messages.front();
    messages.pop_front();
    TranslateMessage(message);
    DispatchMessage(message);
  }
}

}  // namespace headless

using headless::RecordCall;
using headless::TheWindowing;

bool PollMessage(Message& message) {
  if (RecordCall("PollMessage")) {
    return false;
  }
  if (!TheWindowing().queue.Take(message)) {
    return false;
  }
  // The window switches as the real one does when such a key-down comes in.
  if (SwitchesWindowMode(message) && headless::IsLiveWindow(message.window) &&
      message.window->state.modeSwitchKeys) {
    headless::WindowState& state = message.window->state;
    state.mode = state.mode == WindowMode::FullScreen ? WindowMode::Framed : WindowMode::FullScreen;
    ++state.modeSwitches;
  }
  return true;
}

void WaitForMessageUntil(DeadlineClock clock, std::int64_t deadline) {
  if (RecordCall("WaitForMessageUntil") || headless::MessageWaiting()) {
    return;
  }
  TheWindowing().waits.push_back(headless::WaitRecord{clock, deadline});
  if (TheWindowing().waitHook) {
    TheWindowing().waitHook(clock, deadline);
  } else if (headless::UsingRealClock()) {
    headless::SleepPastDeadline(clock, deadline);
  } else {
    headless::StepPastDeadline(clock, deadline);
  }
}

bool TranslateMessage(const Message& message) {
  if (RecordCall("TranslateMessage")) {
    return false;
  }
  return TheWindowing().queue.QueueCharacterOf(message);
}

std::intptr_t DispatchMessage(const Message& message) {
  if (RecordCall("DispatchMessage")) {
    return 0;
  }
  // The quit message belongs to no window; a destroyed window hears nothing.
  if (!headless::IsLiveWindow(message.window)) {
    return 0;
  }
  return message.window->procedure(message.window, message.id, message.wParam, message.lParam);
}

std::intptr_t DefaultWindowProcedure(WindowHandle window, MessageId id, std::uintptr_t /*wParam*/,
                                     std::intptr_t /*lParam*/) {
  if (RecordCall("DefaultWindowProcedure")) {
    return 0;
  }
  if (id == MessageId::Close) {
    DestroyWindow(window);
  }
  return 0;
}

void PostQuitMessage(int exitCode) {
  if (RecordCall("PostQuitMessage")) {
    return;
  }
  TheWindowing().queue.RequestQuit(exitCode);
}

}  // namespace platform

}  // namespace grindo
