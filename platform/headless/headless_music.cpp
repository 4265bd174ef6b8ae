#include "platform/headless/headless_music.h"

#include "platform/audio_output.h"
#include "platform/headless/faults.h"
#include "platform/music/music_objects.h"
#include "platform/music_services.h"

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

void KeepNote(const synth::SynthNoteOn& note, void* /*user*/) {
  auto& notes = Controls().notes;
  if (notes.size() < kMaxNotesKept) {
    notes.push_back({note.frame, note.channel, note.key, note.velocity});
  }
}

// The live performance's synthesizer, or null when none is set up.
synth::MusicSynth* LiveSynth() {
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
  synth::MusicSynth* synth = LiveSynth();
  if (synth == nullptr) {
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

const std::vector<MusicNote>& MusicNotesPlayed() {
  return Controls().notes;
}
void ClearMusicNotesPlayed() {
  Controls().notes.clear();
}

}  // namespace platform::headless

// The headless music services: every operation records itself and answers
// its fault injection first; each performance renders at the rate and with
// the fonts the test chose, its note-ons logged.
namespace platform {

using headless::RecordCall;

MusicPerformance* CreateMusicPerformance() {
  return RecordCall("CreateMusicPerformance") ? nullptr : music_core::CreatePerformance();
}

MusicLoader* CreateMusicLoader() {
  return RecordCall("CreateMusicLoader") ? nullptr : music_core::CreateLoader();
}

MusicComposer* CreateMusicComposer() {
  return RecordCall("CreateMusicComposer") ? nullptr : music_core::CreateComposer();
}

bool PerformanceInit(MusicPerformance* performance) {
  if (RecordCall("PerformanceInit")) {
    return false;
  }
  const auto& controls = headless::Controls();
  music_core::PerformanceConfig config;
  config.sampleRate = controls.sampleRate;
  if (config.sampleRate <= 0) {
    config.sampleRate = OutputSampleRate() > 0 ? OutputSampleRate() : 44100;
  }
  config.soundFontPaths =
      controls.defaultFonts ? synth::DefaultSoundFontPaths() : controls.fontPaths;
  if (!music_core::PerformanceInit(performance, config)) {
    return false;
  }
  performance->synth->SetNoteObserver(&headless::KeepNote, nullptr);
  return true;
}

bool PerformanceSetAutoDownload(MusicPerformance* performance, bool on) {
  return !RecordCall("PerformanceSetAutoDownload") &&
         music_core::PerformanceSetAutoDownload(performance, on);
}

bool PerformanceAddPort(MusicPerformance* performance) {
  return !RecordCall("PerformanceAddPort") && music_core::PerformanceAddPort(performance);
}

bool LoaderEnableCache(MusicLoader* loader, bool enable) {
  return !RecordCall("LoaderEnableCache") && music_core::LoaderEnableCache(loader, enable);
}

namespace {

// The three loads are one operation, "LoaderGetObject", for fault injection.
MusicObject* GetObject(MusicLoader* loader, MusicObjectClass wanted, const char* fileName) {
  return RecordCall("LoaderGetObject") ? nullptr
                                       : music_core::LoaderGetObject(loader, wanted, fileName);
}

}  // namespace

MusicSegment* LoaderGetTemplate(MusicLoader* loader, const char* fileName) {
  return static_cast<MusicSegment*>(GetObject(loader, MusicObjectClass::Segment, fileName));
}

MusicStyle* LoaderGetStyle(MusicLoader* loader, const char* fileName) {
  return static_cast<MusicStyle*>(GetObject(loader, MusicObjectClass::Style, fileName));
}

MusicChordMap* LoaderGetChordMap(MusicLoader* loader, const char* fileName) {
  return static_cast<MusicChordMap*>(GetObject(loader, MusicObjectClass::ChordMap, fileName));
}

bool LoaderClearCache(MusicLoader* loader) {
  return !RecordCall("LoaderClearCache") && music_core::LoaderClearCache(loader);
}

MusicSegment* ComposeSegmentFromTemplate(MusicComposer* composer, MusicStyle* style,
                                         MusicSegment* musicTemplate, int activity,
                                         MusicChordMap* chordMap) {
  if (RecordCall("ComposeSegmentFromTemplate")) {
    return nullptr;
  }
  return music_core::ComposeSegment(composer, style, musicTemplate, activity, chordMap);
}

bool SegmentSetRepeats(MusicSegment* segment, std::uint32_t repeats) {
  return !RecordCall("SegmentSetRepeats") && music_core::SegmentSetRepeats(segment, repeats);
}

bool SegmentDisableTempo(MusicSegment* segment) {
  return !RecordCall("SegmentDisableTempo") && music_core::SegmentDisableTempo(segment);
}

bool PerformancePlaySegment(MusicPerformance* performance, MusicSegment* segment) {
  return !RecordCall("PerformancePlaySegment") &&
         music_core::PerformancePlaySegment(performance, segment);
}

bool PerformanceSendTempo(MusicPerformance* performance, double bpm) {
  return !RecordCall("PerformanceSendTempo") && music_core::PerformanceSendTempo(performance, bpm);
}

bool PerformanceStop(MusicPerformance* performance) {
  return !RecordCall("PerformanceStop") && music_core::PerformanceStop(performance);
}

bool PerformanceCloseDown(MusicPerformance* performance) {
  return !RecordCall("PerformanceCloseDown") && music_core::PerformanceCloseDown(performance);
}

// A release is always carried out; the call is only recorded.
void Release(MusicPerformance* performance) {
  RecordCall("ReleasePerformance");
  DropReference(performance);
}
void Release(MusicLoader* loader) {
  RecordCall("ReleaseLoader");
  DropReference(loader);
}
void Release(MusicComposer* composer) {
  RecordCall("ReleaseComposer");
  DropReference(composer);
}
void Release(MusicSegment* segment) {
  RecordCall(segment != nullptr && segment->isTemplate ? "ReleaseTemplate" : "ReleaseSegment");
  DropReference(segment);
}
void Release(MusicStyle* style) {
  RecordCall("ReleaseStyle");
  DropReference(style);
}
void Release(MusicChordMap* chordMap) {
  RecordCall("ReleaseChordMap");
  DropReference(chordMap);
}

}  // namespace platform
