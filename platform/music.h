#pragma once

#include <cstdint>

// The music services: a performance that plays segments, a loader that reads the
// three music files, and a composer that makes a segment from a template, a
// style and a chord map. Results: 0 for success; creations give a negative
// result on failure, a load that finds nothing gives no object, a failed
// composition gives a non-zero result. Every object is one reference; Release
// drops it (an object the loader's cache still holds lives on until the cache
// is cleared).
namespace platform {

struct MusicPerformance;
struct MusicLoader;
struct MusicComposer;
struct MusicSegment;
struct MusicStyle;
struct MusicChordMap;

inline constexpr int kMusicOk = 0;
inline constexpr int kMusicFailed = -1;        // creation failed (negative)
inline constexpr int kMusicNotFound = -2;      // no object for the description
inline constexpr int kMusicComposeFailed = 1;  // composition failed (non-zero)
inline constexpr int kMusicBadArgument = -3;

enum class MusicObjectClass : uint32_t { Segment = 1, Style = 2, ChordMap = 3 };
enum class MusicCacheType : uint32_t { AllTypes = 0 };
enum class MusicGlobalParam : uint32_t { AutoDownload = 1 };
enum class MusicSegmentParam : uint32_t { DisableTempo = 1 };

// What the loader is asked for. Only the flagged fields count.
inline constexpr uint32_t kMusicDescClass = 2;
inline constexpr uint32_t kMusicDescFileName = 16;
inline constexpr uint32_t kMusicDescFullPath = 32;
inline constexpr int kMusicFileNameChars = 260;

struct MusicObjectDescription {
  uint32_t size;  // sizeof(MusicObjectDescription)
  uint32_t validData;
  MusicObjectClass objectClass;
  char fileName[kMusicFileNameChars];  // in the current directory, NUL-terminated
};

// A performance message; the only kind is a tempo change.
inline constexpr uint32_t kMusicMessageRefTime = 1;  // `time` is a clock time
inline constexpr uint32_t kMusicMessageTempo = 4;

struct MusicTempoMessage {
  uint32_t size;  // sizeof(MusicTempoMessage)
  uint32_t flags;
  int64_t time;  // 0 is already past: the message acts at once
  uint32_t type;
  double tempo;  // beats per minute
};

int CreateMusicPerformance(MusicPerformance** out);
int CreateMusicLoader(MusicLoader** out);
int CreateMusicComposer(MusicComposer** out);

// Makes the performance's own synthesizer and output (no device or window given).
int PerformanceInit(MusicPerformance* performance);
int PerformanceSetGlobalParam(MusicPerformance* performance, MusicGlobalParam param,
                              const void* data, uint32_t size);
// Uses the default output port, the synthesizer.
int PerformanceAddPort(MusicPerformance* performance);

int LoaderEnableCache(MusicLoader* loader, MusicCacheType type, bool enable);
// The object read from the described file, or *out null.
int LoaderGetObject(MusicLoader* loader, const MusicObjectDescription& description,
                    MusicSegment** out);
int LoaderGetObject(MusicLoader* loader, const MusicObjectDescription& description,
                    MusicStyle** out);
int LoaderGetObject(MusicLoader* loader, const MusicObjectDescription& description,
                    MusicChordMap** out);
int LoaderClearCache(MusicLoader* loader, MusicCacheType type);

// A new segment holding one piece made from the three; 0 on full success.
int ComposeSegmentFromTemplate(MusicComposer* composer, MusicStyle* style,
                               MusicSegment* musicTemplate, int activity, MusicChordMap* chordMap,
                               MusicSegment** out);

// The segment plays `repeats` more times after its first pass, then ends.
int SegmentSetRepeats(MusicSegment* segment, uint32_t repeats);
// DisableTempo: the segment's own tempo no longer counts, for every later play.
int SegmentSetParam(MusicSegment* segment, MusicSegmentParam param, uint32_t groupBits,
                    uint32_t index, int64_t time, const void* data);

// Plays the segment from its beginning as the one primary segment, replacing the
// one that played, at once.
int PerformancePlaySegment(MusicPerformance* performance, MusicSegment* segment, uint32_t flags,
                           int64_t startTime);
// A message of at least `size` bytes owned by the performance until sent.
int PerformanceAllocMessage(MusicPerformance* performance, uint32_t size, MusicTempoMessage** out);
// The performance takes the message (also when it refuses it) and acts at its time.
int PerformanceSendMessage(MusicPerformance* performance, MusicTempoMessage* message);
// With no segment, time 0 and flags 0: everything stops at once.
int PerformanceStop(MusicPerformance* performance, MusicSegment* segment, int64_t time,
                    uint32_t flags);
// Lets go of the synthesizer and the output.
int PerformanceCloseDown(MusicPerformance* performance);

void Release(MusicPerformance* performance);
void Release(MusicLoader* loader);
void Release(MusicComposer* composer);
void Release(MusicSegment* segment);
void Release(MusicStyle* style);
void Release(MusicChordMap* chordMap);

}  // namespace platform
