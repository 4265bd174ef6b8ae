#pragma once

#include <cstdint>

#include "platform/window_handle.h"

namespace grindo {

// The program's window and its message queue: one top-level window on the
// whole screen or framed on the desktop, a window class that names its
// procedure, and a queue of messages read without waiting. One thread does everything; nothing here
// is locked.
namespace platform {

// The program's own instance, which the run-time start-up hands to WinMain.
struct Instance;
using InstanceHandle = const Instance*;
InstanceHandle ProgramInstance();

// How the start-up asks for the window to be shown.
enum class ShowCommand { Hide, Normal, Default };

// The kinds of message. Every message that is not a key-down reaches the
// window procedure as "any other message"; the kinds only tell them apart.
// A system key is F10, or a key pressed while Alt (and not Ctrl) is held: it
// comes as a system key-down, and its character as a system character.
enum class MessageId : std::uint8_t {
  Other,  // some other window event
  Destroy,
  Move,
  Size,
  Activate,
  Paint,
  Close,
  Quit,
  ShowWindow,
  KeyDown,
  KeyUp,
  Char,
  MouseMove,
  MouseButton,
  MouseWheel,
  SystemKeyDown,
  SystemKeyUp,
  SystemChar,
};

// Virtual-key codes carried in wParam of key-down and key-up. Letters are
// their upper-case ASCII code, digits their ASCII digit: codes rather than an
// enum, because input scripts and the character message are written in them.
inline constexpr std::uintptr_t kKeyBackspace = 8;
inline constexpr std::uintptr_t kKeyTab = 9;
inline constexpr std::uintptr_t kKeyReturn = 13;
inline constexpr std::uintptr_t kKeyEscape = 27;
inline constexpr std::uintptr_t kKeySpace = 32;
inline constexpr std::uintptr_t kKeyLeft = 37;
inline constexpr std::uintptr_t kKeyUp = 38;
inline constexpr std::uintptr_t kKeyRight = 39;
inline constexpr std::uintptr_t kKeyDown = 40;
inline constexpr std::uintptr_t kKeyF10 = 121;
inline constexpr std::uintptr_t kKeyF11 = 122;

// lParam bit of a key-down that repeats a key already held.
inline constexpr std::intptr_t kKeyRepeatFlag = std::intptr_t{1} << 30;
// lParam bit of a system key pressed or released while Alt is held.
inline constexpr std::intptr_t kKeyAltFlag = std::intptr_t{1} << 29;

// The character that translating a key-down of this key posts, or 0 for a key
// that makes none (arrows, function and modifier keys). Letters give their
// lower-case character: shift state is not followed.
constexpr std::uintptr_t CharacterOfKey(std::uintptr_t key) {
  if (key == kKeyBackspace || key == kKeyTab || key == kKeyReturn || key == kKeyEscape ||
      key == kKeySpace) {
    return key;
  }
  if (key >= '0' && key <= '9') {
    return key;
  }
  if (key >= 'A' && key <= 'Z') {
    return key - 'A' + 'a';
  }
  return 0;
}

struct Message {
  WindowHandle window = nullptr;  // none for the quit message
  MessageId id = MessageId::Other;
  std::uintptr_t wParam = 0;  // the key, the character, the exit code or the visibility
  std::intptr_t lParam = 0;   // of a key: kKeyRepeatFlag, kKeyAltFlag and a repeat count of 1
};

// Alt+Enter (a system key) and F11 (an ordinary key) switch the window
// between the whole screen and a frame; a held key's repeats do not. The
// key-down itself still reaches the window like any other.
constexpr bool SwitchesWindowMode(const Message& message) {
  if ((message.lParam & kKeyRepeatFlag) != 0) {
    return false;
  }
  if (message.id == MessageId::KeyDown) {
    return message.wParam == kKeyF11;
  }
  return message.id == MessageId::SystemKeyDown && message.wParam == kKeyReturn &&
         (message.lParam & kKeyAltFlag) != 0;
}

using WindowProcedure = std::intptr_t (*)(WindowHandle window, MessageId id, std::uintptr_t wParam,
                                          std::intptr_t lParam);

enum class ClassCursor { None, Arrow };

// What the window is made from: the procedure that hears its messages and
// the cursor shown over it.
struct WindowClass {
  WindowProcedure procedure = nullptr;
  ClassCursor cursor = ClassCursor::None;
  const char* className = nullptr;
};

// How the window shows the picture: over the whole desktop (without changing
// its mode), or in a frame on it that the desktop can resize.
enum class WindowMode : std::uint8_t { FullScreen, Framed };

struct WindowSpec {
  const char* className = nullptr;
  const char* title = nullptr;
  bool popup = false;    // no frame, caption or menu
  bool visible = false;  // shown at once
  int x = 0;             // the full-screen window's place and size
  int y = 0;
  int width = 0;
  int height = 0;
  WindowMode mode = WindowMode::FullScreen;
  // The inside of the framed window, centred on the desktop: where it starts
  // framed, and what a switch from the whole screen gives.
  int framedWidth = 0;
  int framedHeight = 0;
  // Whether Alt+Enter and F11 switch the mode (SwitchesWindowMode); without
  // it they are plain keys.
  bool modeSwitchKeys = true;
};

// Registers the class; false on failure. Registering a name again replaces
// the earlier registration.
[[nodiscard]] bool RegisterWindowClass(const WindowClass& windowClass);

// The screen's size in pixels as the desktop has it; 0 on failure.
int ScreenWidth();
int ScreenHeight();

// Creates the window of a registered class; null on failure.
[[nodiscard]] WindowHandle CreateMainWindow(const WindowSpec& spec);

// Shows or hides the window (a show-window message is sent to its procedure).
// Returns whether it was visible before.
bool ShowWindow(WindowHandle window, ShowCommand command);

// Paints the window at once (a paint message is sent to its procedure).
bool UpdateWindow(WindowHandle window);

// Destroys the window: the destroy message reaches the procedure before this
// returns. Destroying a destroyed window, or one being destroyed, does nothing.
// Returns true when this call destroyed the window.
bool DestroyWindow(WindowHandle window);

// Without waiting, takes the oldest message for this thread out of the queue.
// Once a quit is requested and no other message waits, it takes the quit
// message instead of reporting an empty queue. Returns whether one was taken.
// A key that switches the window mode (SwitchesWindowMode) switches it here,
// when its key-down enters the queue, if the window was made with
// modeSwitchKeys. Where the backend has game controllers,
// their d-pad and left stick come as the arrow keys (a held direction
// repeating as the keyboard does), A and Start as the space bar, Back as
// Escape.
bool PollMessage(Message& message);

// The clock a deadline is read on (clock.h).
enum class DeadlineClock { Counter, Milliseconds };

// Waits, leaving the processor free, until a message waits to be taken or
// the clock's reading is past the deadline (the millisecond clock compared
// across its wrap), whichever comes first; returns at once when either
// already holds. Takes no message out of the queue. It may return a little
// early: the caller asks the queue and the clock again.
void WaitForMessageUntil(DeadlineClock clock, std::int64_t deadline);

// For a key-down of a key that makes a character, posts the character message
// (a system character for a system key-down); it is the next message taken.
// Returns whether one was posted.
bool TranslateMessage(const Message& message);

// Calls the procedure of the message's window; does nothing for the quit
// message or a message of a destroyed window. Returns the procedure's result.
std::intptr_t DispatchMessage(const Message& message);

// The default handling of a message: a close request destroys the window,
// everything else is ignored. Returns 0.
std::intptr_t DefaultWindowProcedure(WindowHandle window, MessageId id, std::uintptr_t wParam,
                                     std::intptr_t lParam);

// Requests the quit message with this exit code in its wParam.
void PostQuitMessage(int exitCode);

// What the program does when its display goes away under it (the X server
// ends, or its connection is killed): there is no window left to end in the
// usual way. The backend calls it once, on the thread that found the loss,
// after it has stopped the sound output for good; then the program ends at
// once with the exit code it gives, without running another destructor (the
// sound thread and the rest are stopped mid-way, never torn down). Without
// a handler the code is 1.
using DisplayLostHandler = int (*)();
void SetDisplayLostHandler(DisplayLostHandler handler);

}  // namespace platform

}  // namespace grindo
