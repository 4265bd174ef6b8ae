#pragma once

// The page's frame clock (clock.h), read on the frame grid (frame_grid.h).
namespace grindo::platform::web {

// A display refresh began at this time (requestAnimationFrame's timestamp,
// in milliseconds of performance.now()).
void NoteRefresh(double milliseconds);

}  // namespace grindo::platform::web
