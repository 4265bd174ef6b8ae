#pragma once

namespace grindo {

// The one error text of the program: a fixed text, or null. A failing step
// stores its text here; the last text stored is the one shown at shutdown.
// It lives in the lowest layer so that every layer can store into it.
inline const char* pendingError = nullptr;

}  // namespace grindo
