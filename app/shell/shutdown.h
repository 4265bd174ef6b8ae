#pragma once

namespace grindo {

// Releases everything that exists, in order, then shows the pending error, if
// any. A second call releases nothing and shows nothing.
void ShutdownApplication();

// Whether ShutdownApplication has run since the last start-up: messages that
// arrive afterwards must not reach the released services.
bool ApplicationShutDown();

// A start-up (or a test's reset) begins: not shut down.
void ClearApplicationShutDown();

}  // namespace grindo
