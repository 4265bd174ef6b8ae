#include "game/sound_sink.h"

namespace grindo {

namespace {

// Until a sink is installed the rules' requests go nowhere.
class SilentSoundSink final : public SoundSink {
 public:
  void PlayEffect(SoundId /*id*/) override {}
  void MusicPlay() override {}
  void MusicSetTempo(double /*bpm*/) override {}
};

SilentSoundSink silentSink;
SoundSink* installedSink = &silentSink;

}  // namespace

void InstallSoundSink(SoundSink* sink) {
  installedSink = sink != nullptr ? sink : &silentSink;
}

SoundSink& InstalledSoundSink() {
  return *installedSink;
}

}  // namespace grindo
