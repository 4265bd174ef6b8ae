#pragma once

#include "platform/music/composer.h"
#include "platform/music/music_files.h"
#include "platform/music_services.h"
#include "platform/synth/synthesizer.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The objects behind the music interface, shared by both backends. Each starts
// with one reference; the loader's cache holds one more on what it loaded.
namespace platform {

// What a loaded object is; the loader's cache is keyed by it and the file name.
enum class MusicObjectClass { Segment, Style, ChordMap };

struct MusicObject {
  int references = 1;
  virtual ~MusicObject() = default;
};

struct MusicSegment : MusicObject {
  bool isTemplate = false;
  music::TemplateData form;       // a template's form
  std::vector<uint8_t> midiFile;  // a composed segment's piece
  int ownTempo = 120;
  uint32_t repeats = 0;
  bool tempoDisabled = false;
};

struct MusicStyle : MusicObject {
  music::StyleData style;
};

struct MusicChordMap : MusicObject {
  music::ChordMapData harmony;
};

struct MusicLoader : MusicObject {
  bool cacheEnabled = false;
  std::map<std::pair<MusicObjectClass, std::string>, MusicObject*> cache;
  ~MusicLoader() override;
};

struct MusicComposer : MusicObject {
  uint32_t seed = 0x47524d58u;  // one fixed piece for the game
};

struct MusicPerformance : MusicObject {
  std::unique_ptr<synth::MusicSynth> synth;
  double tempo = 0;  // the last tempo message's, 0 before the first
  ~MusicPerformance() override;
};

// Drops one reference, deleting the object with the last one.
void DropReference(MusicObject* object);

}  // namespace platform

// The operations themselves; each backend's platform functions call these (the
// headless one after its fault check).
namespace platform::music_core {

struct PerformanceConfig {
  int sampleRate = 44100;
  std::vector<std::string> soundFontPaths;
};

MusicPerformance* CreatePerformance();
MusicLoader* CreateLoader();
MusicComposer* CreateComposer();
bool PerformanceInit(MusicPerformance* performance, const PerformanceConfig& config);
bool PerformanceSetAutoDownload(MusicPerformance* performance, bool on);
bool PerformanceAddPort(MusicPerformance* performance);
bool LoaderEnableCache(MusicLoader* loader, bool enable);
MusicObject* LoaderGetObject(MusicLoader* loader, MusicObjectClass wanted, const char* fileName);
bool LoaderClearCache(MusicLoader* loader);
MusicSegment* ComposeSegment(MusicComposer* composer, MusicStyle* style,
                             MusicSegment* musicTemplate, int activity, MusicChordMap* chordMap);
bool SegmentSetRepeats(MusicSegment* segment, uint32_t repeats);
bool SegmentDisableTempo(MusicSegment* segment);
bool PerformancePlaySegment(MusicPerformance* performance, MusicSegment* segment);
bool PerformanceSendTempo(MusicPerformance* performance, double bpm);
bool PerformanceStop(MusicPerformance* performance);
bool PerformanceCloseDown(MusicPerformance* performance);

// The performance that renders now, into the shared output device (the last
// one set up and not closed down).
MusicPerformance* LivePerformance();

}  // namespace platform::music_core
