#pragma once

namespace grindo {

// The title of the window and of the error box.
inline constexpr const char* kWindowTitle = "Spiel - Davadudir";
inline constexpr const char* kWindowClassName = "Spiel";

}  // namespace grindo
