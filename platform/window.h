#pragma once

#include <cstdint>

#include "platform/window_handle.h"

// The program's window and its message queue: one top-level window on the
// whole screen, a window class that names its procedure, and a queue of
// messages read without waiting. One thread does everything; nothing here is
// locked.
namespace platform {

// The program's own instance, which the run-time start-up hands to WinMain.
struct Instance;
using InstanceHandle = const Instance*;
InstanceHandle ProgramInstance();

// Show commands that the start-up can hand on.
inline constexpr int kShowHide = 0;
inline constexpr int kShowNormal = 1;
inline constexpr int kShowDefault = 10;

// Message ids. Every message that is not a key-down reaches the window
// procedure as "any other message"; the ids only tell them apart.
inline constexpr std::uint32_t kMessageNull = 0x0000;  // some other window event
inline constexpr std::uint32_t kMessageDestroy = 0x0002;
inline constexpr std::uint32_t kMessageMove = 0x0003;
inline constexpr std::uint32_t kMessageSize = 0x0005;
inline constexpr std::uint32_t kMessageActivate = 0x0006;
inline constexpr std::uint32_t kMessagePaint = 0x000F;
inline constexpr std::uint32_t kMessageClose = 0x0010;
inline constexpr std::uint32_t kMessageQuit = 0x0012;
inline constexpr std::uint32_t kMessageShowWindow = 0x0018;
inline constexpr std::uint32_t kMessageKeyDown = 0x0100;
inline constexpr std::uint32_t kMessageKeyUp = 0x0101;
inline constexpr std::uint32_t kMessageChar = 0x0102;
inline constexpr std::uint32_t kMessageMouseMove = 0x0200;
inline constexpr std::uint32_t kMessageMouseButton = 0x0201;
inline constexpr std::uint32_t kMessageMouseWheel = 0x020A;

// Virtual-key codes carried in wParam of key-down and key-up. Letters are
// their upper-case ASCII code, digits their ASCII digit.
inline constexpr std::uintptr_t kKeyBackspace = 8;
inline constexpr std::uintptr_t kKeyTab = 9;
inline constexpr std::uintptr_t kKeyReturn = 13;
inline constexpr std::uintptr_t kKeyEscape = 27;
inline constexpr std::uintptr_t kKeySpace = 32;
inline constexpr std::uintptr_t kKeyLeft = 37;
inline constexpr std::uintptr_t kKeyUp = 38;
inline constexpr std::uintptr_t kKeyRight = 39;
inline constexpr std::uintptr_t kKeyDown = 40;

// lParam bit of a key-down that repeats a key already held.
inline constexpr std::intptr_t kKeyRepeatFlag = std::intptr_t{1} << 30;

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
  std::uint32_t id = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

using WindowProcedure = std::intptr_t (*)(WindowHandle window, std::uint32_t id,
                                          std::uintptr_t wParam, std::intptr_t lParam);

// Class styles and window styles.
inline constexpr std::uint32_t kClassRedrawVertical = 0x0001;
inline constexpr std::uint32_t kClassRedrawHorizontal = 0x0002;
inline constexpr std::uint32_t kStylePopup = 0x80000000u;    // no frame, caption or menu
inline constexpr std::uint32_t kStyleVisible = 0x10000000u;  // shown at once

enum class ClassCursor { None, Arrow };
enum class ClassBackground { None, Black };

struct WindowClass {
  std::uint32_t style = 0;
  WindowProcedure procedure = nullptr;
  int classExtraBytes = 0;
  int windowExtraBytes = 0;
  InstanceHandle instance = nullptr;
  ClassCursor cursor = ClassCursor::None;
  ClassBackground background = ClassBackground::None;
  const char* className = nullptr;
};

struct WindowSpec {
  std::uint32_t extendedStyle = 0;
  const char* className = nullptr;
  const char* title = nullptr;
  std::uint32_t style = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  InstanceHandle instance = nullptr;
};

// Registers the class; a non-zero class id, or 0 on failure. Registering a
// name again replaces the earlier registration.
std::uint16_t RegisterWindowClass(const WindowClass& windowClass);

// The screen's size in pixels as the desktop has it; 0 on failure.
int ScreenWidth();
int ScreenHeight();

// Creates the window of a registered class; null on failure.
WindowHandle CreateMainWindow(const WindowSpec& spec);

// Shows or hides the window (a show-window message is sent to its procedure).
// Returns whether it was visible before.
int ShowWindow(WindowHandle window, int showCommand);

// Paints the window at once (a paint message is sent to its procedure).
int UpdateWindow(WindowHandle window);

// Destroys the window: the destroy message reaches the procedure before this
// returns. Destroying a destroyed window, or one being destroyed, does nothing.
// Returns 1 when this call destroyed the window.
int DestroyWindow(WindowHandle window);

// Without waiting, takes the oldest message for this thread out of the queue.
// Once a quit is requested and no other message waits, it takes the quit
// message instead of reporting an empty queue. Returns whether one was taken.
bool PollMessage(Message& message);

// For a key-down of a key that makes a character, posts the character message;
// it is the next message taken. Returns whether one was posted.
bool TranslateMessage(const Message& message);

// Calls the procedure of the message's window; does nothing for the quit
// message or a message of a destroyed window. Returns the procedure's result.
std::intptr_t DispatchMessage(const Message& message);

// The default handling of a message: a close request destroys the window,
// everything else is ignored. Returns 0.
std::intptr_t DefaultWindowProcedure(WindowHandle window, std::uint32_t id, std::uintptr_t wParam,
                                     std::intptr_t lParam);

// Requests the quit message with this exit code in its wParam.
void PostQuitMessage(int exitCode);

}  // namespace platform
