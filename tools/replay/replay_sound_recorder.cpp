#include "tools/replay/replay_sound_recorder.h"

#include <cmath>

namespace grindo {

void ReplaySoundRecorder::PlayEffect(SoundId id) {
  calls_.push_back("PlayEffect(" + std::to_string(SoundIndex(id)) + ")");
}

void ReplaySoundRecorder::MusicPlay() {
  calls_.push_back("MusicPlay()");
}

// The rules pass whole numbers of beats per minute.
void ReplaySoundRecorder::MusicSetTempo(double bpm) {
  const long long whole = std::llround(bpm);
  calls_.push_back("MusicSetTempo(" + std::to_string(whole) + ")");
}

}  // namespace grindo
