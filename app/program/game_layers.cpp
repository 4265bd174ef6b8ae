/*
 * Bundles the display, sprite, audio and frame functions with one sound sink into the ShellLayers
 * value that RunProgram installs.
 */
#include "app/program/game_layers.h"

#include "audio/music.h"
#include "audio/sound_effects.h"
#include "frame/frame.h"
#include "video/display.h"

namespace grindo {

namespace {

class AudioSoundSink final : public SoundSink {
 public:
  // The grindo:: is needed: a bare PlayEffect would call this method again without end.
  void PlayEffect(SoundId id) override { grindo::PlayEffect(id); }
  void MusicPlay() override { grindo::MusicPlay(); }
  void MusicSetTempo(double bpm) override { grindo::MusicSetTempo(bpm); }
};

// Static because GameLayers hands out its address.
AudioSoundSink audioSink;

}  // namespace

ShellLayers GameLayers() {
  return {InitDisplay,         LoadSprites,  InitSoundEffects, InitMusic, ReleaseDisplay,
          ReleaseSoundEffects, ReleaseMusic, RenderFrame,      &audioSink};
}

}  // namespace grindo
