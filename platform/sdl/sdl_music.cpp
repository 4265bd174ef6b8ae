// The real backend's side of the shared music operations: nothing refused,
// performances at the output device's rate with the system's sound fonts.
#include "platform/audio_output.h"
#include "platform/music/music_backend.h"

namespace platform::music_backend {

bool MusicOperationRefused(const char* /*operation*/) {
  return false;
}

music_core::PerformanceConfig PerformanceSetup() {
  music_core::PerformanceConfig config;
  config.sampleRate = OutputSampleRate() > 0 ? OutputSampleRate() : 44100;
  config.soundFontPaths = music::DefaultSoundFontPaths();
  return config;
}

void PerformanceReady(MusicPerformance* /*performance*/) {}

}  // namespace platform::music_backend
