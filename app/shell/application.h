#pragma once

#include "app/shell/shutdown.h"
#include "app/shell/window_title.h"
#include "platform/window.h"

namespace grindo {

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

// The window the last start-up created; null before, or when it failed.
platform::WindowHandle ShellWindow();

// Forgets the shell's state (for tests running many starts in one process).
void ResetApplicationState();

}  // namespace grindo
