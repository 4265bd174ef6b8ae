#pragma once

namespace grindo {

// Delivers one script message the way the window procedure handles it.
void DeliverReplayMessage(char message);

}  // namespace grindo
