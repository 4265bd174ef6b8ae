#include "platform/headless/headless_music.h"

#include "platform/audio_output.h"
#include "platform/headless/faults.h"
#include "platform/music.h"
#include "platform/music/music_backend.h"
#include "platform/music/music_objects.h"

#include <cstring>

namespace platform::headless {
namespace {

struct MusicControls {
  int sampleRate = 44100;
  bool defaultFonts = true;
  std::vector<std::string> fontPaths;
  std::vector<MusicNote> notes;
};

MusicControls& Controls() {
  static MusicControls controls;
  return controls;
}

constexpr size_t kMaxNotesKept = 1 << 20;

void KeepNote(const music::SynthNoteOn& note, void* /*user*/) {
  auto& notes = Controls().notes;
  if (notes.size() < kMaxNotesKept) {
    notes.push_back({note.frame, note.channel, note.key, note.velocity});
  }
}

// The live performance's synthesizer, or null when none is set up.
music::MusicSynth* LiveSynth() {
  MusicPerformance* live = music_core::LivePerformance();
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
  Controls() = MusicControls();
}

bool RenderMusic(float* interleavedStereo, int frames) {
  music::MusicSynth* synth = LiveSynth();
  if (synth == nullptr) {
    std::memset(interleavedStereo, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    return false;
  }
  synth->Render(interleavedStereo, frames);
  return true;
}

int LiveMusicSampleRate() {
  music::MusicSynth* synth = LiveSynth();
  return synth != nullptr ? synth->SampleRate() : 0;
}

bool LiveMusicPlaying() {
  music::MusicSynth* synth = LiveSynth();
  return synth != nullptr && synth->IsPlaying();
}

bool LiveMusicHasSoundFont() {
  music::MusicSynth* synth = LiveSynth();
  return synth != nullptr && synth->HasSoundFont();
}

int LiveMusicVoices() {
  music::MusicSynth* synth = LiveSynth();
  return synth != nullptr ? synth->ActiveVoices() : 0;
}

const std::vector<MusicNote>& MusicNotesPlayed() {
  return Controls().notes;
}
void ClearMusicNotesPlayed() {
  Controls().notes.clear();
}

}  // namespace platform::headless

// The headless side of the shared music operations: every operation goes
// through the fault hook, and each performance renders at the rate and with
// the fonts the test chose, its note-ons logged.
namespace platform::music_backend {

bool MusicOperationRefused(const char* operation) {
  return headless::RecordCall(operation);
}

music_core::PerformanceConfig PerformanceSetup() {
  const auto& controls = headless::Controls();
  music_core::PerformanceConfig config;
  config.sampleRate = controls.sampleRate;
  if (config.sampleRate <= 0) {
    config.sampleRate = OutputSampleRate() > 0 ? OutputSampleRate() : 44100;
  }
  config.soundFontPaths =
      controls.defaultFonts ? music::DefaultSoundFontPaths() : controls.fontPaths;
  return config;
}

void PerformanceReady(MusicPerformance* performance) {
  performance->synth->SetNoteObserver(&headless::KeepNote, nullptr);
}

}  // namespace platform::music_backend
