#pragma once

#include <ostream>
#include <vector>

#include "game/sound_id.h"

namespace grindo {

// A sound sink that records the rules' sound and music calls in a fixed
// buffer, so that a tick under test allocates nothing.

enum class SoundCallKind { PlayEffect, MusicPlay, MusicSetTempo };

struct SoundCall {
  SoundCallKind kind;
  int value;  // the effect, or the tempo; 0 for MusicPlay
  bool operator==(const SoundCall&) const = default;
};

inline SoundCall EffectCall(SoundId id) {
  return {SoundCallKind::PlayEffect, SoundIndex(id)};
}
inline SoundCall MusicPlayCall() {
  return {SoundCallKind::MusicPlay, 0};
}
inline SoundCall TempoCall(int bpm) {
  return {SoundCallKind::MusicSetTempo, bpm};
}

std::ostream& operator<<(std::ostream& out, const SoundCall& call);

// The calls since the last clear, in order.
std::vector<SoundCall> RecordedSoundCalls();
int RecordedSoundCallCount();
void ClearSoundCalls();

// Makes the recorder the rules' sound sink.
void InstallSoundRecorder();

// Start-up records, the recorder installed and an empty recording: the reset
// between test cases.
void ResetGameForTest();

}  // namespace grindo
