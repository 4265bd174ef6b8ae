#pragma once

#include <string>
#include <vector>

#include "game/sound_sink.h"

namespace grindo {

// The replay tool's sound sink: it keeps the calls of the sound and music
// operations since the last clear, in order, as "PlayEffect(N)",
// "MusicPlay()" and "MusicSetTempo(N)".
class ReplaySoundRecorder final : public SoundSink {
 public:
  void PlayEffect(SoundId id) override;
  void MusicPlay() override;
  void MusicSetTempo(double bpm) override;

  const std::vector<std::string>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

 private:
  std::vector<std::string> calls_;
};

}  // namespace grindo
