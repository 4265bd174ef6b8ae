#pragma once

namespace grindo {

// The host's turn between frames. A desktop program owns its thread and
// loops on; a program in a browser page must hand the thread back to the
// browser between frames and carries on at its next display refresh. The
// page's build defines GRINDO_YIELD_BETWEEN_FRAMES and its backend
// implements the wait; everywhere else it is nothing at all.
namespace platform {

#ifdef GRINDO_YIELD_BETWEEN_FRAMES
// Returns at the next display refresh, the events of the meantime queued.
void AwaitNextRefresh();
#else
inline void AwaitNextRefresh() {}
#endif

}  // namespace platform

}  // namespace grindo
