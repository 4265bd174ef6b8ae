#pragma once

#include <string>
#include <vector>

// The calls of the sound and music operations since the last clear, in order,
// as "PlayEffect(N)", "MusicPlay()" and "MusicSetTempo(N)".
const std::vector<std::string>& RecordedSoundCalls();
void ClearRecordedSoundCalls();
