#include "tools/replay/replay_sound_recorder.h"

#include <cmath>

#include "game/sound_calls.h"

namespace {

std::vector<std::string> soundCalls;

}  // namespace

const std::vector<std::string>& RecordedSoundCalls() {
  return soundCalls;
}

void ClearRecordedSoundCalls() {
  soundCalls.clear();
}

void PlayEffect(SoundId id) {
  soundCalls.push_back("PlayEffect(" + std::to_string(static_cast<int>(id)) + ")");
}

void MusicPlay() {
  soundCalls.push_back("MusicPlay()");
}

// The rules pass whole numbers of beats per minute.
void MusicSetTempo(double bpm) {
  const long long whole = std::llround(bpm);
  soundCalls.push_back("MusicSetTempo(" + std::to_string(whole) + ")");
}
