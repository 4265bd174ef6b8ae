/*
 * Logs the game rules' sound requests for tests to compare. The installed sink turns each request
 * into a SoundCall and passes it to Record, which appends to a fixed array. Clearing resets the
 * count alone, leaving old entries to be overwritten.
 */
#include "tests/game/sound_recorder.h"

#include <array>
#include <cmath>

#include "game/game_state.h"
#include "game/sound_sink.h"

namespace grindo {

namespace {

std::array<SoundCall, 1024> calls;
int callCount = 0;

void Record(SoundCall call) {
  if (callCount < static_cast<int>(calls.size())) {
    calls[callCount] = call;
  }
  // Counts calls beyond the 1024 slots too: after 1030 calls the count is 1030, but the list holds
  // the first 1024.
  ++callCount;
}

class TestSoundRecorder final : public SoundSink {
 public:
  void PlayEffect(SoundId id) override { Record(EffectCall(id)); }
  void MusicPlay() override { Record(MusicPlayCall()); }
  // Rounded to the nearest integer so that tests can compare tempos exactly.
  void MusicSetTempo(double bpm) override { Record(TempoCall(static_cast<int>(std::lround(bpm)))); }
};

TestSoundRecorder recorder;

}  // namespace

std::ostream& operator<<(std::ostream& out, const SoundCall& call) {
  switch (call.kind) {
    case SoundCallKind::PlayEffect:
      return out << "PlayEffect(" << call.value << ")";
    case SoundCallKind::MusicPlay:
      return out << "MusicPlay()";
    case SoundCallKind::MusicSetTempo:
      return out << "MusicSetTempo(" << call.value << ")";
  }
  return out;
}

std::vector<SoundCall> RecordedSoundCalls() {
  const int kept = callCount < static_cast<int>(calls.size()) ? callCount : calls.size();
  return {calls.begin(), calls.begin() + kept};
}

int RecordedSoundCallCount() {
  return callCount;
}

void ClearSoundCalls() {
  callCount = 0;
}

void InstallSoundRecorder() {
  InstallSoundSink(&recorder);
}

void ResetGameForTest() {
  ResetGameState();
  InstallSoundRecorder();
  ClearSoundCalls();
}

}  // namespace grindo
