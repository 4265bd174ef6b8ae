#pragma once

namespace grindo {

// The modal box that tells the user what went wrong.
namespace platform {

// Shows the text under the title with one OK button and returns once it is
// dismissed. The text also goes to standard error, so a run without a display
// still tells the user. Returns whether the box was shown.
bool ShowMessageBox(const char* text, const char* title);

}  // namespace platform

}  // namespace grindo
