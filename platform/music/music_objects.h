#pragma once

#include "platform/music.h"
#include "platform/music/composer.h"
#include "platform/music/music_files.h"
#include "platform/music/music_synth.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The objects behind the music interface, shared by both backends. Each starts
// with one reference; the loader's cache holds one more on what it loaded.
namespace platform {

struct MusicObject {
  int references = 1;
  std::string fileName;  // the file it was loaded from; empty for one made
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
  std::unique_ptr<music::MusicSynth> synth;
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

int CreatePerformance(MusicPerformance** out);
int CreateLoader(MusicLoader** out);
int CreateComposer(MusicComposer** out);
int PerformanceInit(MusicPerformance* performance, const PerformanceConfig& config);
int PerformanceSetGlobalParam(MusicPerformance* performance, MusicGlobalParam param,
                              const void* data, uint32_t size);
int PerformanceAddPort(MusicPerformance* performance);
int LoaderEnableCache(MusicLoader* loader, MusicCacheType type, bool enable);
int LoaderGetObject(MusicLoader* loader, const MusicObjectDescription& description,
                    MusicObjectClass wanted, MusicObject** out);
int LoaderClearCache(MusicLoader* loader, MusicCacheType type);
int ComposeSegment(MusicComposer* composer, MusicStyle* style, MusicSegment* musicTemplate,
                   int activity, MusicChordMap* chordMap, MusicSegment** out);
int SegmentSetRepeats(MusicSegment* segment, uint32_t repeats);
int SegmentSetParam(MusicSegment* segment, MusicSegmentParam param);
int PerformancePlaySegment(MusicPerformance* performance, MusicSegment* segment);
int PerformanceAllocMessage(MusicPerformance* performance, uint32_t size, MusicTempoMessage** out);
int PerformanceSendMessage(MusicPerformance* performance, MusicTempoMessage* message);
int PerformanceStop(MusicPerformance* performance);
int PerformanceCloseDown(MusicPerformance* performance);

// The performance that renders now, into the shared output device (the last
// one set up and not closed down).
MusicPerformance* LivePerformance();

}  // namespace platform::music_core
