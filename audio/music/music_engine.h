#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/music/composer.h"
#include "audio/music/music_files.h"

namespace grindo {

// Our own music engine in the shape the music start-up uses: a loader that
// reads the three music files (with a cache), a composer that makes a segment
// from a template, a style and a chord map, and the segments it makes. Every
// object is one reference; Release drops it (an object the loader's cache
// still holds lives on until the cache is cleared).
//
// Results: an operation that can fail answers true on success; one that makes
// an object returns it, or null on failure.
namespace music {

struct MusicObject {
  int references = 1;
  std::string fileName;  // the file it was loaded from; empty for one made
  virtual ~MusicObject() = default;
};

struct MusicSegment : MusicObject {
  bool isTemplate = false;
  TemplateData form;              // a template's form
  std::vector<uint8_t> midiFile;  // a composed segment's piece
  int ownTempo = 120;
  uint32_t repeats = 0;
  bool tempoDisabled = false;
};

struct MusicStyle : MusicObject {
  StyleData style;
};

struct MusicChordMap : MusicObject {
  ChordMapData harmony;
};

// What a loaded object is; the loader's cache is keyed by it and the file name.
enum class MusicObjectClass { Segment, Style, ChordMap };

struct MusicLoader : MusicObject {
  bool cacheEnabled = false;
  std::map<std::pair<MusicObjectClass, std::string>, MusicObject*> cache;
  ~MusicLoader() override;
};

struct MusicComposer : MusicObject {
  uint32_t seed = 0x47524d58u;  // one fixed piece for the game
};

// Every step below first asks the step check, which answers true when the
// step must fail (tests install their fault injection here); without one no
// step fails.
using StepCheck = bool (*)(std::string_view step);
void SetStepCheck(StepCheck check);

[[nodiscard]] MusicLoader* CreateMusicLoader();
[[nodiscard]] MusicComposer* CreateMusicComposer();

bool LoaderEnableCache(MusicLoader* loader, bool enable);
// The object read from the named file in the current directory, or null. The
// three loads are the one step "LoaderGetObject".
[[nodiscard]] MusicSegment* LoaderGetTemplate(MusicLoader* loader, const char* fileName);
[[nodiscard]] MusicStyle* LoaderGetStyle(MusicLoader* loader, const char* fileName);
[[nodiscard]] MusicChordMap* LoaderGetChordMap(MusicLoader* loader, const char* fileName);
bool LoaderClearCache(MusicLoader* loader);

// A new segment holding one piece made from the three, or null.
[[nodiscard]] MusicSegment* ComposeSegmentFromTemplate(MusicComposer* composer, MusicStyle* style,
                                                       MusicSegment* musicTemplate, int activity,
                                                       MusicChordMap* chordMap);

// The segment plays `repeats` more times after its first pass, then ends.
bool SegmentSetRepeats(MusicSegment* segment, uint32_t repeats);
// The segment's own tempo no longer counts, for every later play.
bool SegmentDisableTempo(MusicSegment* segment);

void Release(MusicLoader* loader);
void Release(MusicComposer* composer);
void Release(MusicSegment* segment);  // "ReleaseTemplate" for a template
void Release(MusicStyle* style);
void Release(MusicChordMap* chordMap);

}  // namespace music

}  // namespace grindo
