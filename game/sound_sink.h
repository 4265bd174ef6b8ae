#pragma once

#include "game/sound_id.h"

namespace grindo {

// Where the rules send their sound and music requests. The program hands the
// rules one sink: the game's plays through the audio layer, the replay tool
// and the tests record. The rules use no result and go on whatever happens
// inside the sink; within a tick the requests arrive in the rules' order.
class SoundSink {
 public:
  // Starts one sound effect and returns at once.
  virtual void PlayEffect(SoundId id) = 0;

  // Starts the composed music from its beginning.
  virtual void MusicPlay() = 0;

  // Sets the music's tempo at once, in beats per minute.
  virtual void MusicSetTempo(double bpm) = 0;

 protected:
  ~SoundSink() = default;
};

// The sink the rules report to from now on; it must outlive its use. Null
// installs the silent sink that the rules start with.
void InstallSoundSink(SoundSink* sink);

// The sink installed now.
SoundSink& InstalledSoundSink();

}  // namespace grindo
