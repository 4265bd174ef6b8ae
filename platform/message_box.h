#pragma once

namespace grindo {

// The modal box that tells the user what went wrong.
namespace platform {

// Shows the text under the title with one OK button and returns once it is
// dismissed. The text also goes to standard error, so a run without a display
// still tells the user. Returns whether the box was shown. The box is the
// program's last step, shown once every service is closed: on a real display,
// Ctrl-C or a termination request while it waits ends the program at once
// with exit code 0, as OK would.
bool ShowMessageBox(const char* text, const char* title);

}  // namespace platform

}  // namespace grindo
