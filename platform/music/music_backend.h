#pragma once

#include "platform/music/music_objects.h"

// What each backend supplies to the music operations both share
// (music_operations.cpp): its fault hook and how a performance is set up.
namespace platform::music_backend {

// Whether the named operation must fail now. The real backend never refuses;
// the headless one records the call and answers its fault injection. Releases
// are always carried out: for them the answer is ignored.
bool MusicOperationRefused(const char* operation);

// The rate and sound-font folders of a performance being set up.
music_core::PerformanceConfig PerformanceSetup();

// Called with a performance once it is set up.
void PerformanceReady(MusicPerformance* performance);

}  // namespace platform::music_backend
