#pragma once

#include <cstdint>

// The music services: a performance that plays segments, a loader that reads
// the three music files, and a composer that makes a segment from a template,
// a style and a chord map.
//
// Results: an operation that can fail answers true on success; one that makes
// an object returns it, or null on failure. Every object is one reference;
// Release drops it (an object the loader's cache still holds lives on until
// the cache is cleared).
namespace platform {

struct MusicPerformance;
struct MusicLoader;
struct MusicComposer;
struct MusicSegment;
struct MusicStyle;
struct MusicChordMap;

[[nodiscard]] MusicPerformance* CreateMusicPerformance();
[[nodiscard]] MusicLoader* CreateMusicLoader();
[[nodiscard]] MusicComposer* CreateMusicComposer();

// Makes the performance's own synthesizer and output.
bool PerformanceInit(MusicPerformance* performance);
// Instruments are fetched as the segments need them (our synthesizer holds the
// whole sound font, so this only asks).
bool PerformanceSetAutoDownload(MusicPerformance* performance, bool on);
// Uses the default output port, the synthesizer.
bool PerformanceAddPort(MusicPerformance* performance);

bool LoaderEnableCache(MusicLoader* loader, bool enable);
// The object read from the named file in the current directory, or null.
[[nodiscard]] MusicSegment* LoaderGetTemplate(MusicLoader* loader, const char* fileName);
[[nodiscard]] MusicStyle* LoaderGetStyle(MusicLoader* loader, const char* fileName);
[[nodiscard]] MusicChordMap* LoaderGetChordMap(MusicLoader* loader, const char* fileName);
bool LoaderClearCache(MusicLoader* loader);

// A new segment holding one piece made from the three, or null.
[[nodiscard]] MusicSegment* ComposeSegmentFromTemplate(MusicComposer* composer, MusicStyle* style,
                                                       MusicSegment* musicTemplate, int activity,
                                                       MusicChordMap* chordMap);

// The segment plays `repeats` more times after its first pass, then ends.
bool SegmentSetRepeats(MusicSegment* segment, std::uint32_t repeats);
// The segment's own tempo no longer counts, for every later play.
bool SegmentDisableTempo(MusicSegment* segment);

// Plays the segment from its beginning as the one primary segment, replacing
// the one that played, at once.
bool PerformancePlaySegment(MusicPerformance* performance, MusicSegment* segment);
// The tempo in beats per minute from now on; a tempo the player cannot keep
// (outside 1..1000) is refused and the tempo stays.
bool PerformanceSendTempo(MusicPerformance* performance, double bpm);
// Everything stops at once.
bool PerformanceStop(MusicPerformance* performance);
// Lets go of the synthesizer and the output.
bool PerformanceCloseDown(MusicPerformance* performance);

void Release(MusicPerformance* performance);
void Release(MusicLoader* loader);
void Release(MusicComposer* composer);
void Release(MusicSegment* segment);
void Release(MusicStyle* style);
void Release(MusicChordMap* chordMap);

}  // namespace platform
