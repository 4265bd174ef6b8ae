#pragma once

#include "platform/common/message_queue.h"
#include "platform/window.h"

namespace grindo {

// What the window and messages of the two device backends (sdl, web) share:
// the one window's part read here (each backend derives its own window from
// it), its message queue and the registry of window classes.
// device_window.cpp also holds window.h's operations that are the same for
// both: the program instance, ShowWindow and DestroyWindow over the
// backend's steps, UpdateWindow, TranslateMessage, DispatchMessage,
// DefaultWindowProcedure and PostQuitMessage. The headless
// twin has its own, which count and fail on request.
namespace platform {

namespace device {

// The backend's own steps of showing and destroying its window.
struct WindowSteps {
  bool (*show)(ShowCommand command);  // answers whether the window was visible
  void (*hide)();                     // off the screen, before the procedure hears
  void (*release)();                  // gone, after the procedure heard
};

}  // namespace device

struct Window {
  const device::WindowSteps* steps = nullptr;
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

// Makes the window live, of the class, over the backend's steps.
void OpenWindow(Window& window, const WindowClass& windowClass, const WindowSteps& steps);

// The class stored under the name, or null.
const WindowClass* FindWindowClass(const char* className);

}  // namespace device
}  // namespace platform

}  // namespace grindo
