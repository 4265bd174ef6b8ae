// The music operations of both backends: the shared engine, each operation
// first asking the backend whether it must fail.
#include "platform/music.h"
#include "platform/music/music_backend.h"
#include "platform/music/music_objects.h"

namespace platform {

using music_backend::MusicOperationRefused;

// A refused creation returns before the engine runs and leaves *out as the caller had it, so
// callers must go by the result and not by the pointer. The other two creations behave the same
// way.
int CreateMusicPerformance(MusicPerformance** out) {
  if (MusicOperationRefused("CreateMusicPerformance")) {
    return kMusicFailed;
  }
  return music_core::CreatePerformance(out);
}

int CreateMusicLoader(MusicLoader** out) {
  if (MusicOperationRefused("CreateMusicLoader")) {
    return kMusicFailed;
  }
  return music_core::CreateLoader(out);
}

int CreateMusicComposer(MusicComposer** out) {
  if (MusicOperationRefused("CreateMusicComposer")) {
    return kMusicFailed;
  }
  return music_core::CreateComposer(out);
}

int PerformanceInit(MusicPerformance* performance) {
  if (MusicOperationRefused("PerformanceInit")) {
    return kMusicFailed;
  }
  // The backend's setup is asked for only once the operation is allowed, so a refused call never
  // reaches PerformanceSetup.
  int result = music_core::PerformanceInit(performance, music_backend::PerformanceSetup());
  // PerformanceReady is told only of a performance that was really set up; a failed result goes
  // straight back to the caller.
  if (result == kMusicOk) {
    music_backend::PerformanceReady(performance);
  }
  return result;
}

int PerformanceSetGlobalParam(MusicPerformance* performance, MusicGlobalParam param,
                              const void* data, uint32_t size) {
  if (MusicOperationRefused("PerformanceSetGlobalParam")) {
    return kMusicFailed;
  }
  return music_core::PerformanceSetGlobalParam(performance, param, data, size);
}

int PerformanceAddPort(MusicPerformance* performance) {
  if (MusicOperationRefused("PerformanceAddPort")) {
    return kMusicFailed;
  }
  return music_core::PerformanceAddPort(performance);
}

int LoaderEnableCache(MusicLoader* loader, MusicCacheType type, bool enable) {
  if (MusicOperationRefused("LoaderEnableCache")) {
    return kMusicFailed;
  }
  return music_core::LoaderEnableCache(loader, type, enable);
}

namespace {

// One body for the three typed overloads. T and wanted must name the same class, because the cast
// below is unchecked.
template <typename T>
int GetTyped(MusicLoader* loader, const MusicObjectDescription& description,
             MusicObjectClass wanted, T** out) {
  // Cleared before the backend is asked, so a refused load also leaves the caller with null and
  // not a stale pointer.
  if (out != nullptr) {
    *out = nullptr;
  }
  // All three overloads ask under this one name, so a fault set for it does not tell a template
  // from a style or a chord map. The refusal reads as an absent object (-2), not as the general
  // failure (-1).
  if (MusicOperationRefused("LoaderGetObject")) {
    return kMusicNotFound;
  }
  // The engine hands back the base type, and a T** cannot stand in for a MusicObject**, hence the
  // local.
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
  if (MusicOperationRefused("LoaderClearCache")) {
    return kMusicFailed;
  }
  return music_core::LoaderClearCache(loader, type);
}

int ComposeSegmentFromTemplate(MusicComposer* composer, MusicStyle* style,
                               MusicSegment* musicTemplate, int activity, MusicChordMap* chordMap,
                               MusicSegment** out) {
  // This refusal is the positive 1, so a caller that tests only for negative results would take it
  // for success; compare with 0 instead.
  if (MusicOperationRefused("ComposeSegmentFromTemplate")) {
    if (out != nullptr) {
      *out = nullptr;
    }
    return kMusicComposeFailed;
  }
  return music_core::ComposeSegment(composer, style, musicTemplate, activity, chordMap, out);
}

int SegmentSetRepeats(MusicSegment* segment, uint32_t repeats) {
  if (MusicOperationRefused("SegmentSetRepeats")) {
    return kMusicFailed;
  }
  return music_core::SegmentSetRepeats(segment, repeats);
}

// Only the parameter's identity reaches the engine; the group, index, time and data have no
// effect.
int SegmentSetParam(MusicSegment* segment, MusicSegmentParam param, uint32_t /*groupBits*/,
                    uint32_t /*index*/, int64_t /*time*/, const void* /*data*/) {
  if (MusicOperationRefused("SegmentSetParam")) {
    return kMusicFailed;
  }
  return music_core::SegmentSetParam(segment, param);
}

// The flags and start time are dropped, so a start time of 5000 delays nothing.
int PerformancePlaySegment(MusicPerformance* performance, MusicSegment* segment, uint32_t /*flags*/,
                           int64_t /*startTime*/) {
  if (MusicOperationRefused("PerformancePlaySegment")) {
    return kMusicFailed;
  }
  return music_core::PerformancePlaySegment(performance, segment);
}

int PerformanceAllocMessage(MusicPerformance* performance, uint32_t size, MusicTempoMessage** out) {
  if (MusicOperationRefused("PerformanceAllocMessage")) {
    if (out != nullptr) {
      *out = nullptr;
    }
    return kMusicFailed;
  }
  return music_core::PerformanceAllocMessage(performance, size, out);
}

// The message belongs to this call whatever it returns: the caller must not read, resend or delete
// it afterwards.
int PerformanceSendMessage(MusicPerformance* performance, MusicTempoMessage* message) {
  if (MusicOperationRefused("PerformanceSendMessage")) {
    // Plain delete means messages must come from new; a null message is harmless here.
    delete message;  // taken even when refused
    return kMusicFailed;
  }
  return music_core::PerformanceSendMessage(performance, message);
}

// Only the performance is passed on, so naming a segment or a later time does not narrow or delay
// the stop.
int PerformanceStop(MusicPerformance* performance, MusicSegment* /*segment*/, int64_t /*time*/,
                    uint32_t /*flags*/) {
  if (MusicOperationRefused("PerformanceStop")) {
    return kMusicFailed;
  }
  return music_core::PerformanceStop(performance);
}

// After a refusal the synthesizer stays in place; the performance's destructor still detaches and
// drops it when the last reference goes.
int PerformanceCloseDown(MusicPerformance* performance) {
  if (MusicOperationRefused("PerformanceCloseDown")) {
    return kMusicFailed;
  }
  return music_core::PerformanceCloseDown(performance);
}

// A release is always carried out; the backend only hears of it.
void Release(MusicPerformance* performance) {
  MusicOperationRefused("ReleasePerformance");
  DropReference(performance);
}
void Release(MusicLoader* loader) {
  MusicOperationRefused("ReleaseLoader");
  // Deleting the loader drops its cache's references too. A cached style starts with 2 references:
  // releasing the style leaves 1, and the loader's end takes it to 0 and deletes it.
  DropReference(loader);
}
void Release(MusicComposer* composer) {
  MusicOperationRefused("ReleaseComposer");
  DropReference(composer);
}
void Release(MusicSegment* segment) {
  // The name is chosen before the drop, since the segment may be gone after it. A null segment is
  // reported as "ReleaseSegment", and DropReference ignores it.
  MusicOperationRefused(segment != nullptr && segment->isTemplate ? "ReleaseTemplate"
                                                                  : "ReleaseSegment");
  DropReference(segment);
}
void Release(MusicStyle* style) {
  MusicOperationRefused("ReleaseStyle");
  DropReference(style);
}
void Release(MusicChordMap* chordMap) {
  MusicOperationRefused("ReleaseChordMap");
  DropReference(chordMap);
}

}  // namespace platform
