#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/music_synth.h"
#include "platform/synth/synthesizer.h"

namespace grindo {

// The performance behind music_synth.h, shared by every backend (sdl, web,
// headless).
namespace platform {

struct MusicPerformance {
  std::unique_ptr<synth::MusicSynth> synth;
  double tempo = 0;  // the last tempo sent, 0 before the first
  ~MusicPerformance();
};

}  // namespace platform

// The operations themselves; each backend's platform functions call these (the
// headless one after its fault check).
namespace platform::performance {

struct Config {
  int sampleRate = 44100;
  std::vector<std::string> soundFontPaths;
};

bool Init(MusicPerformance* performance, const Config& config);
bool AddPort(MusicPerformance* performance);
bool Play(MusicPerformance* performance, const MidiPlay& play);
bool SendTempo(MusicPerformance* performance, double bpm);
bool Stop(MusicPerformance* performance);
bool CloseDown(MusicPerformance* performance);

// The performance that renders now, into the shared output device (the last
// one set up and not closed down).
MusicPerformance* Live();

}  // namespace platform::performance

}  // namespace grindo
