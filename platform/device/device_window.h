#pragma once

#include "platform/common/message_queue.h"
#include "platform/window.h"

namespace grindo {

// What the window and messages of the two device backends (sdl, web) share:
// the one window's part read here (each backend derives its own window from
// it), its message queue and the registry of window classes.
// device_window.cpp also holds window.h's operations that are the same for
// both: the program instance, UpdateWindow, TranslateMessage,
// DispatchMessage, DefaultWindowProcedure and PostQuitMessage. The headless
// twin has its own, which count and fail on request.
namespace platform {

struct Window {
  WindowProcedure procedure = nullptr;
  bool live = false;        // made and not yet destroyed
  bool destroying = false;  // DestroyWindow has begun
};

namespace device {

// The queue of the one window's messages.
common::MessageQueue& TheQueue();

// A window that exists and is not yet destroyed (the quit message has none).
bool IsLiveWindow(WindowHandle window);

// Keeps the class under its name; false for a class without name or
// procedure.
bool StoreWindowClass(const WindowClass& windowClass);

// Shows or hides a live window (show does the backend's part and answers
// whether the window was visible) and tells its procedure; answers what show
// answered.
bool ShowLiveWindow(WindowHandle window, ShowCommand command, bool (*show)(ShowCommand command));

// Destroys a live window: it leaves the screen (hide), its procedure hears
// of its destruction while it still exists, and then it goes (release);
// false when it is not live or its destruction has begun.
bool DestroyLiveWindow(WindowHandle window, void (*hide)(), void (*release)());

// The class stored under the name, or null.
const WindowClass* FindWindowClass(const char* className);

}  // namespace device
}  // namespace platform

}  // namespace grindo
