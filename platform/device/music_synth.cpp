// The music performance of the desktop and the page alike: the shared
// performance at the output's rate with the sound fonts the backend finds
// (synth::DefaultSoundFontPaths). The headless backend has its own, with
// its fault checks.
#include "platform/music_synth.h"
#include "platform/audio_output.h"
#include "platform/synth/performance.h"

namespace grindo {

namespace platform {

MusicPerformance* CreateMusicPerformance() {
  return new MusicPerformance();
}

bool PerformanceInit(MusicPerformance* performance) {
  performance::Config config;
  config.sampleRate = OutputSampleRate() > 0 ? OutputSampleRate() : 44100;
  config.soundFontPaths = synth::DefaultSoundFontPaths();
  return performance::Init(performance, config);
}

bool PerformanceSetAutoDownload(MusicPerformance* performance, bool /*on*/) {
  return performance != nullptr;
}

bool PerformanceAddPort(MusicPerformance* performance) {
  return performance::AddPort(performance);
}

bool PerformancePlaySegment(MusicPerformance* performance, const MidiPlay& play) {
  return performance::Play(performance, play);
}

bool PerformanceSendTempo(MusicPerformance* performance, double bpm) {
  return performance::SendTempo(performance, bpm);
}

bool PerformanceStop(MusicPerformance* performance) {
  return performance::Stop(performance);
}

bool PerformanceCloseDown(MusicPerformance* performance) {
  return performance::CloseDown(performance);
}

void Release(MusicPerformance* performance) {
  delete performance;
}

}  // namespace platform

}  // namespace grindo
