// The music services of the real backend: the shared engine as it is, at the
// output device's rate, with the system's sound fonts.
#include "platform/audio_output.h"
#include "platform/music.h"
#include "platform/music/music_objects.h"

namespace platform {

int CreateMusicPerformance(MusicPerformance** out) {
  return music_core::CreatePerformance(out);
}
int CreateMusicLoader(MusicLoader** out) {
  return music_core::CreateLoader(out);
}
int CreateMusicComposer(MusicComposer** out) {
  return music_core::CreateComposer(out);
}

int PerformanceInit(MusicPerformance* performance) {
  music_core::PerformanceConfig config;
  config.sampleRate = OutputSampleRate() > 0 ? OutputSampleRate() : 44100;
  config.soundFontPaths = music::DefaultSoundFontPaths();
  return music_core::PerformanceInit(performance, config);
}

int PerformanceSetGlobalParam(MusicPerformance* performance, MusicGlobalParam param,
                              const void* data, uint32_t size) {
  return music_core::PerformanceSetGlobalParam(performance, param, data, size);
}

int PerformanceAddPort(MusicPerformance* performance) {
  return music_core::PerformanceAddPort(performance);
}

int LoaderEnableCache(MusicLoader* loader, MusicCacheType type, bool enable) {
  return music_core::LoaderEnableCache(loader, type, enable);
}

namespace {

template <typename T>
int GetTyped(MusicLoader* loader, const MusicObjectDescription& description,
             MusicObjectClass wanted, T** out) {
  MusicObject* object = nullptr;
  int result = music_core::LoaderGetObject(loader, description, wanted, &object);
  if (out != nullptr) {
    *out = static_cast<T*>(object);
  }
  return result;
}

}  // namespace

int LoaderGetObject(MusicLoader* loader, const MusicObjectDescription& description,
                    MusicSegment** out) {
  return GetTyped(loader, description, MusicObjectClass::Segment, out);
}

int LoaderGetObject(MusicLoader* loader, const MusicObjectDescription& description,
                    MusicStyle** out) {
  return GetTyped(loader, description, MusicObjectClass::Style, out);
}

int LoaderGetObject(MusicLoader* loader, const MusicObjectDescription& description,
                    MusicChordMap** out) {
  return GetTyped(loader, description, MusicObjectClass::ChordMap, out);
}

int LoaderClearCache(MusicLoader* loader, MusicCacheType type) {
  return music_core::LoaderClearCache(loader, type);
}

int ComposeSegmentFromTemplate(MusicComposer* composer, MusicStyle* style,
                               MusicSegment* musicTemplate, int activity, MusicChordMap* chordMap,
                               MusicSegment** out) {
  return music_core::ComposeSegment(composer, style, musicTemplate, activity, chordMap, out);
}

int SegmentSetRepeats(MusicSegment* segment, uint32_t repeats) {
  return music_core::SegmentSetRepeats(segment, repeats);
}

int SegmentSetParam(MusicSegment* segment, MusicSegmentParam param, uint32_t /*groupBits*/,
                    uint32_t /*index*/, int64_t /*time*/, const void* /*data*/) {
  return music_core::SegmentSetParam(segment, param);
}

int PerformancePlaySegment(MusicPerformance* performance, MusicSegment* segment, uint32_t /*flags*/,
                           int64_t /*startTime*/) {
  return music_core::PerformancePlaySegment(performance, segment);
}

int PerformanceAllocMessage(MusicPerformance* performance, uint32_t size, MusicTempoMessage** out) {
  return music_core::PerformanceAllocMessage(performance, size, out);
}

int PerformanceSendMessage(MusicPerformance* performance, MusicTempoMessage* message) {
  return music_core::PerformanceSendMessage(performance, message);
}

int PerformanceStop(MusicPerformance* performance, MusicSegment* /*segment*/, int64_t /*time*/,
                    uint32_t /*flags*/) {
  return music_core::PerformanceStop(performance);
}

int PerformanceCloseDown(MusicPerformance* performance) {
  return music_core::PerformanceCloseDown(performance);
}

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
