#pragma once

#include <string>
#include <vector>

namespace grindo {

// Appends one trace line: a JSON object of the game's records after a frame,
// with the frame's sound calls, ended by a newline.
void AppendTraceLine(std::string& out, long long frame, const std::vector<std::string>& events);

}  // namespace grindo
