#include "platform/headless/headless_music.h"

#include "platform/audio_output.h"
#include "platform/headless/faults.h"
#include "platform/music.h"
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
  MusicPerformance* live = music_core::LivePerformance();
  if (live == nullptr || live->synth == nullptr) {
    std::memset(interleavedStereo, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    return false;
  }
  live->synth->Render(interleavedStereo, frames);
  return true;
}

int LiveMusicSampleRate() {
  MusicPerformance* live = music_core::LivePerformance();
  return live != nullptr && live->synth != nullptr ? live->synth->SampleRate() : 0;
}

bool LiveMusicPlaying() {
  MusicPerformance* live = music_core::LivePerformance();
  return live != nullptr && live->synth != nullptr && live->synth->IsPlaying();
}

bool LiveMusicHasSoundFont() {
  MusicPerformance* live = music_core::LivePerformance();
  return live != nullptr && live->synth != nullptr && live->synth->HasSoundFont();
}

int LiveMusicVoices() {
  MusicPerformance* live = music_core::LivePerformance();
  return live != nullptr && live->synth != nullptr ? live->synth->ActiveVoices() : 0;
}

const std::vector<MusicNote>& MusicNotesPlayed() {
  return Controls().notes;
}
void ClearMusicNotesPlayed() {
  Controls().notes.clear();
}

}  // namespace platform::headless

namespace platform {

using headless::RecordCall;

int CreateMusicPerformance(MusicPerformance** out) {
  if (RecordCall("CreateMusicPerformance")) {
    return kMusicFailed;
  }
  return music_core::CreatePerformance(out);
}

int CreateMusicLoader(MusicLoader** out) {
  if (RecordCall("CreateMusicLoader")) {
    return kMusicFailed;
  }
  return music_core::CreateLoader(out);
}

int CreateMusicComposer(MusicComposer** out) {
  if (RecordCall("CreateMusicComposer")) {
    return kMusicFailed;
  }
  return music_core::CreateComposer(out);
}

int PerformanceInit(MusicPerformance* performance) {
  if (RecordCall("PerformanceInit")) {
    return kMusicFailed;
  }
  const auto& controls = headless::Controls();
  music_core::PerformanceConfig config;
  config.sampleRate = controls.sampleRate;
  if (config.sampleRate <= 0) {
    config.sampleRate = OutputSampleRate() > 0 ? OutputSampleRate() : 44100;
  }
  config.soundFontPaths =
      controls.defaultFonts ? music::DefaultSoundFontPaths() : controls.fontPaths;
  int result = music_core::PerformanceInit(performance, config);
  if (result == kMusicOk) {
    performance->synth->SetNoteObserver(&headless::KeepNote, nullptr);
  }
  return result;
}

int PerformanceSetGlobalParam(MusicPerformance* performance, MusicGlobalParam param,
                              const void* data, uint32_t size) {
  if (RecordCall("PerformanceSetGlobalParam")) {
    return kMusicFailed;
  }
  return music_core::PerformanceSetGlobalParam(performance, param, data, size);
}

int PerformanceAddPort(MusicPerformance* performance) {
  if (RecordCall("PerformanceAddPort")) {
    return kMusicFailed;
  }
  return music_core::PerformanceAddPort(performance);
}

int LoaderEnableCache(MusicLoader* loader, MusicCacheType type, bool enable) {
  if (RecordCall("LoaderEnableCache")) {
    return kMusicFailed;
  }
  return music_core::LoaderEnableCache(loader, type, enable);
}

namespace {

template <typename T>
int GetTyped(MusicLoader* loader, const MusicObjectDescription& description,
             MusicObjectClass wanted, T** out) {
  if (out != nullptr) {
    *out = nullptr;
  }
  if (RecordCall("LoaderGetObject")) {
    return kMusicNotFound;
  }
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
  if (RecordCall("LoaderClearCache")) {
    return kMusicFailed;
  }
  return music_core::LoaderClearCache(loader, type);
}

int ComposeSegmentFromTemplate(MusicComposer* composer, MusicStyle* style,
                               MusicSegment* musicTemplate, int activity, MusicChordMap* chordMap,
                               MusicSegment** out) {
  if (RecordCall("ComposeSegmentFromTemplate")) {
    if (out != nullptr) {
      *out = nullptr;
    }
    return kMusicComposeFailed;
  }
  return music_core::ComposeSegment(composer, style, musicTemplate, activity, chordMap, out);
}

int SegmentSetRepeats(MusicSegment* segment, uint32_t repeats) {
  if (RecordCall("SegmentSetRepeats")) {
    return kMusicFailed;
  }
  return music_core::SegmentSetRepeats(segment, repeats);
}

int SegmentSetParam(MusicSegment* segment, MusicSegmentParam param, uint32_t /*groupBits*/,
                    uint32_t /*index*/, int64_t /*time*/, const void* /*data*/) {
  if (RecordCall("SegmentSetParam")) {
    return kMusicFailed;
  }
  return music_core::SegmentSetParam(segment, param);
}

int PerformancePlaySegment(MusicPerformance* performance, MusicSegment* segment, uint32_t /*flags*/,
                           int64_t /*startTime*/) {
  if (RecordCall("PerformancePlaySegment")) {
    return kMusicFailed;
  }
  return music_core::PerformancePlaySegment(performance, segment);
}

int PerformanceAllocMessage(MusicPerformance* performance, uint32_t size, MusicTempoMessage** out) {
  if (RecordCall("PerformanceAllocMessage")) {
    if (out != nullptr) {
      *out = nullptr;
    }
    return kMusicFailed;
  }
  return music_core::PerformanceAllocMessage(performance, size, out);
}

int PerformanceSendMessage(MusicPerformance* performance, MusicTempoMessage* message) {
  if (RecordCall("PerformanceSendMessage")) {
    delete message;  // taken even when refused
    return kMusicFailed;
  }
  return music_core::PerformanceSendMessage(performance, message);
}

int PerformanceStop(MusicPerformance* performance, MusicSegment* /*segment*/, int64_t /*time*/,
                    uint32_t /*flags*/) {
  if (RecordCall("PerformanceStop")) {
    return kMusicFailed;
  }
  return music_core::PerformanceStop(performance);
}

int PerformanceCloseDown(MusicPerformance* performance) {
  if (RecordCall("PerformanceCloseDown")) {
    return kMusicFailed;
  }
  return music_core::PerformanceCloseDown(performance);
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
