#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"

namespace grindo {

// Test controls of the headless window, message queue and message box. The
// headless platform has one window slot: its handle is the same before,
// during and after the window's life, so a test can queue messages for the
// window before the program creates it. Each operation records itself in
// the call log (faults.h) under its function name: "CreateMainWindow",
// "PollMessage", "ShowMessageBox", "CounterValue", ...
namespace platform::headless {

struct WindowState {
  bool created = false;
  bool visible = false;
  bool destroyed = false;
  std::optional<ShowCommand> showCommand;  // the last show command, none before any
  int paints = 0;                          // UpdateWindow calls that painted
  std::string title;
  std::string className;
  bool popup = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  WindowMode mode = WindowMode::FullScreen;  // now: as created, then as switched
  int framedWidth = 0;
  int framedHeight = 0;
  bool modeSwitchKeys = true;  // as created: Alt+Enter and F11 switch the mode
  int modeSwitches = 0;        // Alt+Enter and F11 key-downs that switched it
};

// The window slot's handle and what the program did with the window.
WindowHandle MainWindowHandle();
const WindowState& MainWindowState();

// The class registered under this name, or null when there is none.
const WindowClass* RegisteredWindowClass(const std::string& className);

// The screen size the window is created from (640 x 480 until set).
void SetScreenSize(int width, int height);

// Posts a message for the window to the end of the queue.
void QueueMessage(MessageId id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
void QueueKeyDown(std::uintptr_t key, bool repeat = false);
void QueueKeyUp(std::uintptr_t key);
// The desktop's own way of closing the window.
void QueueCloseRequest();

// The display goes away, as an X server that dies: the program ends there
// as the real backend ends it (SetDisplayLostHandler), never returning.
[[noreturn]] void LoseDisplay();

std::size_t QueuedMessageCount();

// One wait of the loop between frames (WaitForMessageUntil), as asked.
struct WaitRecord {
  DeadlineClock clock = DeadlineClock::Counter;
  std::int64_t deadline = 0;
  bool operator==(const WaitRecord&) const = default;
};
// Every wait that found no message waiting, in order.
const std::vector<WaitRecord>& WaitsMade();

// Runs in place of the time a wait sleeps through: it may queue messages
// (a key pressed during the wait) and set the clocks, as that time would.
// Without a hook, a wait moves the hand-set clock just past the deadline,
// or on the real clock sleeps until it has passed.
void SetWaitHook(std::function<void(DeadlineClock clock, std::int64_t deadline)> hook);
bool QuitRequested();

// Plays a modal loop such as a message box runs: takes, translates and
// dispatches every waiting message, and leaves a quit message pending.
void RunModalLoop();

struct ShownMessageBox {
  std::string text;
  std::string title;
};
const std::vector<ShownMessageBox>& MessageBoxesShown();

// Runs inside ShowMessageBox while the box is "open", e.g. RunModalLoop.
void SetMessageBoxHook(std::function<void()> hook);

// Forgets the window, the registered classes, the queue, a pending quit, the
// boxes shown, the waits made and both hooks; the screen goes back to 640 x 480.
void ResetWindowing();

}  // namespace platform::headless

}  // namespace grindo
