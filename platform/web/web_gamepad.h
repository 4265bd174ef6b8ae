#pragma once

#include <cstdint>

#include "platform/common/controller_keys.h"
#include "platform/web/web_page.h"
#include "platform/window.h"

namespace grindo {

// Game controllers as a second keyboard, as on the desktop: the d-pad and
// the left stick are the arrow keys, A and Start the space bar, Back the
// Escape key, a held direction repeating first after 250 ms, then every
// 33 ms. The browser has no controller events, so the pads are read once
// per display refresh and their changes posted as key messages.
namespace platform::web {

using KeyPoster = common::KeyPoster;

// Takes the pads as read now (`count` of them) at `milliseconds`: posts the
// keys that went down or up, and the held direction's repeat once due. A pad
// no longer read lets go of what it held.
void TakePads(const GrindoPadState* pads, int count, std::uint64_t milliseconds, KeyPoster post);

// Lets go of everything the pads hold (the page lost the keyboard).
void ReleasePadKeys(KeyPoster post);

}  // namespace platform::web

}  // namespace grindo
