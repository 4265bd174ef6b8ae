// The music services of the real backend: the shared engine, performances at
// the output device's rate with the system's sound fonts.
#include "platform/audio_output.h"
#include "platform/music/music_objects.h"
#include "platform/music_services.h"

namespace platform {

// Implements the platform's music calls by handing them to the shared engine in music_core. Most
// functions pass their arguments and the engine's result straight through, and keep no state here.
// Two places add something: PerformanceInit chooses the sample rate and the sound fonts, and the
// loader's getters ask for one class of object and cast the answer to its type. The Release
// overloads, one for each object type, end in DropReference.
MusicPerformance* CreateMusicPerformance() {
  return music_core::CreatePerformance();
}

MusicLoader* CreateMusicLoader() {
  return music_core::CreateLoader();
}

MusicComposer* CreateMusicComposer() {
  return music_core::CreateComposer();
}

bool PerformanceInit(MusicPerformance* performance) {
  music_core::PerformanceConfig config;
  // Falls back to 44100 when the output reports no positive rate, so the engine is not set up with
  // a rate of 0.
  config.sampleRate = OutputSampleRate() > 0 ? OutputSampleRate() : 44100;
  config.soundFontPaths = synth::DefaultSoundFontPaths();
  return music_core::PerformanceInit(performance, config);
}

bool PerformanceSetAutoDownload(MusicPerformance* performance, bool on) {
  return music_core::PerformanceSetAutoDownload(performance, on);
}

bool PerformanceAddPort(MusicPerformance* performance) {
  return music_core::PerformanceAddPort(performance);
}

bool LoaderEnableCache(MusicLoader* loader, bool enable) {
  return music_core::LoaderEnableCache(loader, enable);
}

MusicSegment* LoaderGetTemplate(MusicLoader* loader, const char* fileName) {
  // The cast is unchecked and rests on the class asked for, so the two must change together. A
  // null answer stays null through the cast.
  return static_cast<MusicSegment*>(
      music_core::LoaderGetObject(loader, MusicObjectClass::Segment, fileName));
}

MusicStyle* LoaderGetStyle(MusicLoader* loader, const char* fileName) {
  return static_cast<MusicStyle*>(
      music_core::LoaderGetObject(loader, MusicObjectClass::Style, fileName));
}

MusicChordMap* LoaderGetChordMap(MusicLoader* loader, const char* fileName) {
  return static_cast<MusicChordMap*>(
      music_core::LoaderGetObject(loader, MusicObjectClass::ChordMap, fileName));
}

bool LoaderClearCache(MusicLoader* loader) {
  return music_core::LoaderClearCache(loader);
}

MusicSegment* ComposeSegmentFromTemplate(MusicComposer* composer, MusicStyle* style,
                                         MusicSegment* musicTemplate, int activity,
                                         MusicChordMap* chordMap) {
  return music_core::ComposeSegment(composer, style, musicTemplate, activity, chordMap);
}

bool SegmentSetRepeats(MusicSegment* segment, std::uint32_t repeats) {
  return music_core::SegmentSetRepeats(segment, repeats);
}

bool SegmentDisableTempo(MusicSegment* segment) {
  return music_core::SegmentDisableTempo(segment);
}

bool PerformancePlaySegment(MusicPerformance* performance, MusicSegment* segment) {
  return music_core::PerformancePlaySegment(performance, segment);
}

bool PerformanceSendTempo(MusicPerformance* performance, double bpm) {
  // The tempo goes on as given, with no range check here; a refusal has to come from the engine's
  // result.
  return music_core::PerformanceSendTempo(performance, bpm);
}

bool PerformanceStop(MusicPerformance* performance) {
  return music_core::PerformanceStop(performance);
}

bool PerformanceCloseDown(MusicPerformance* performance) {
  return music_core::PerformanceCloseDown(performance);
}

// The pointer's declared type picks the overload, so a new kind of music object needs its own.
void Release(MusicPerformance* performance) {
  DropReference(performance);
}
void Release(MusicLoader* loader) {
  DropReference(loader);
}
void Release(MusicComposer* composer) {
  DropReference(composer);
}
void Release(MusicSegment* segment) {
  DropReference(segment);
}
void Release(MusicStyle* style) {
  DropReference(style);
}
void Release(MusicChordMap* chordMap) {
  DropReference(chordMap);
}

}  // namespace platform
