#pragma once

#include <string>

namespace grindo::platform {

// Writes one line of information where a developer looks and a player does
// not: the browser's console, for the page's program.
void NoteOnConsole(const std::string& line);

}  // namespace grindo::platform
