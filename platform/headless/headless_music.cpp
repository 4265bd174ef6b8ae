/*
 * Runs music performances that a test renders by hand. The performance operations are logged, can
 * be refused, and otherwise go on to the shared performance code, while RenderMusic pulls the
 * sound from the live synthesizer. Both sides meet in one static set of controls: PerformanceInit
 * takes rate and fonts from it and hooks KeepNote to the synthesizer, which fills its note log.
 * Rate and fonts must therefore be chosen before PerformanceInit.
 */
#include "platform/headless/headless_music.h"

#include "platform/audio_output.h"
#include "platform/headless/faults.h"
#include "platform/music_synth.h"
#include "platform/synth/performance.h"

#include <cstring>

namespace grindo {

namespace platform::headless {
namespace {

struct MusicControls {
  int sampleRate = 44100;
  // Tells an untouched font choice from a chosen empty list, which means no font at all.
  bool defaultFonts = true;
  std::vector<std::string> fontPaths;
  std::vector<MusicNote> notes;
};

MusicControls& Controls() {
  static MusicControls controls;
  return controls;
}

constexpr size_t kMaxNotesKept = 1 << 20;

void KeepNote(const synth::SynthNoteOn& note, void* /*user*/) {
  auto& notes = Controls().notes;
  // Past 1,048,576 notes the log keeps the earliest and drops new ones, so it cannot grow without
  // end.
  if (notes.size() < kMaxNotesKept) {
    notes.push_back({note.frame, note.channel, note.key, note.velocity});
  }
}

// The live performance's synthesizer, or null when none is set up.
synth::MusicSynth* LiveSynth() {
  MusicPerformance* live = performance::Live();
  return live != nullptr ? live->synth.get() : nullptr;
}

}  // namespace

void SetMusicSampleRate(int framesPerSecond) {
  Controls().sampleRate = framesPerSecond;
}

void SetSoundFontPaths(std::vector<std::string> paths) {
  Controls().defaultFonts = false;
  Controls().fontPaths = std::move(paths);
}

void ResetMusicPlatform() {
  // A performance already set up keeps its rate, fonts and note observer, so its next notes go
  // into the emptied log.
  Controls() = MusicControls();
}

bool RenderMusic(float* interleavedStereo, int frames) {
  synth::MusicSynth* synth = LiveSynth();
  if (synth == nullptr) {
    // Two floats per frame: 256 frames clear 512 floats.
    std::memset(interleavedStereo, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    return false;
  }
  synth->Render(interleavedStereo, frames);
  return true;
}

int LiveMusicSampleRate() {
  synth::MusicSynth* synth = LiveSynth();
  return synth != nullptr ? synth->SampleRate() : 0;
}

bool LiveMusicPlaying() {
  synth::MusicSynth* synth = LiveSynth();
  return synth != nullptr && synth->IsPlaying();
}

bool LiveMusicHasSoundFont() {
  synth::MusicSynth* synth = LiveSynth();
  return synth != nullptr && synth->HasSoundFont();
}

int LiveMusicVoices() {
  synth::MusicSynth* synth = LiveSynth();
  return synth != nullptr ? synth->ActiveVoices() : 0;
}

// The reference is to the log itself, so later notes and clears show through it; copy it to
// compare before and after.
const std::vector<MusicNote>& MusicNotesPlayed() {
  return Controls().notes;
}
void ClearMusicNotesPlayed() {
  Controls().notes.clear();
}

}  // namespace platform::headless

// The headless music performance: every operation records itself and answers
// its fault injection first; each performance renders at the rate and with
// the fonts the test chose, its note-ons logged.
namespace platform {

using headless::RecordCall;

MusicPerformance* CreateMusicPerformance() {
  // The caller owns the result and gives it back through Release.
  return RecordCall("CreateMusicPerformance") ? nullptr : new MusicPerformance();
}

bool PerformanceInit(MusicPerformance* performance) {
  if (RecordCall("PerformanceInit")) {
    return false;
  }
  const auto& controls = headless::Controls();
  performance::Config config;
  config.sampleRate = controls.sampleRate;
  // With an output open at 48000, a chosen rate of 0 gives 48000; with none open it gives 44100.
  if (config.sampleRate <= 0) {
    config.sampleRate = OutputSampleRate() > 0 ? OutputSampleRate() : 44100;
  }
  config.soundFontPaths =
      controls.defaultFonts ? synth::DefaultSoundFontPaths() : controls.fontPaths;
  if (!performance::Init(performance, config)) {
    return false;
  }
  // Must follow a successful Init, since the synthesizer is reached through the performance.
  performance->synth->SetNoteObserver(&headless::KeepNote, nullptr);
  return true;
}

bool PerformanceSetAutoDownload(MusicPerformance* performance, bool /*on*/) {
  // RecordCall stands first so that a call on a null performance is logged too.
  return !RecordCall("PerformanceSetAutoDownload") && performance != nullptr;
}

bool PerformanceAddPort(MusicPerformance* performance) {
  return !RecordCall("PerformanceAddPort") && performance::AddPort(performance);
}

bool PerformancePlaySegment(MusicPerformance* performance, const MidiPlay& play) {
  return !RecordCall("PerformancePlaySegment") && performance::Play(performance, play);
}

bool PerformanceSendTempo(MusicPerformance* performance, double bpm) {
  return !RecordCall("PerformanceSendTempo") && performance::SendTempo(performance, bpm);
}

bool PerformanceStop(MusicPerformance* performance) {
  return !RecordCall("PerformanceStop") && performance::Stop(performance);
}

bool PerformanceCloseDown(MusicPerformance* performance) {
  return !RecordCall("PerformanceCloseDown") && performance::CloseDown(performance);
}

// A release is always carried out; the call is only recorded.
void Release(MusicPerformance* performance) {
  RecordCall("ReleasePerformance");
  delete performance;
}

}  // namespace platform

}  // namespace grindo
