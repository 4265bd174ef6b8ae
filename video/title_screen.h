#pragma once

#include <cstdint>

namespace grindo {

// The pictures of the title frame, drawn onto the back buffer.

// Covers the maze area with empty tiles.
void DrawTitleBackground();

// The title, the start line, the record and the credits.
void DrawTitleTexts(std::uint32_t record);

}  // namespace grindo
