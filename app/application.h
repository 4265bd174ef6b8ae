#pragma once

#include "platform/window.h"

namespace grindo {

// The title of the window and of the error box.
inline constexpr const char* kWindowTitle = "Spiel - Davadudir";
inline constexpr const char* kWindowClassName = "Spiel";

// The whole factor the 640 x 480 picture takes in a framed window: the one
// asked for, or with none (0) the largest whose window fits in 90 % of the
// screen; at least 1.
int FramedWindowScale(int requested, int screenWidth, int screenHeight);

// The exit code of a program whose display went away under it.
inline constexpr int kExitDisplayLost = 3;

// Creates the window and starts every service in order; 1 when all started,
// 0 at the first failure with its text in pendingError. From here on a lost
// display ends the program: the recording completed, one line on standard
// error, exit code kExitDisplayLost.
int InitApplication(platform::InstanceHandle instance, platform::ShowCommand showCommand);

// Releases everything that exists, in order, then shows the pending error, if
// any. A second call releases nothing and shows nothing.
void ShutdownApplication();

// Whether ShutdownApplication has run since the last start-up: messages that
// arrive afterwards must not reach the released services.
bool ApplicationShutDown();

// The window the last start-up created; null before, or when it failed.
platform::WindowHandle ShellWindow();

// Forgets the shell's record (for tests running many starts in one process).
void ResetApplicationRecords();

}  // namespace grindo
