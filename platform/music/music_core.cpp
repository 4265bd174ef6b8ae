#include "platform/audio_output.h"
#include "platform/music/music_objects.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform {

void DropReference(MusicObject* object) {
  if (object != nullptr && --object->references <= 0) {
    delete object;
  }
}

MusicLoader::~MusicLoader() {
  for (auto& entry : cache) {
    DropReference(entry.second);
  }
}

namespace {

MusicPerformance*& LiveSlot() {
  static MusicPerformance* live = nullptr;
  return live;
}

void RenderPerformance(float* interleavedStereo, int frames, void* user) {
  static_cast<MusicPerformance*>(user)->synth->Render(interleavedStereo, frames);
}

// Drops the performance's synthesizer, first detaching it from the output if
// it is the one the output renders: a performance set up after it replaced
// its source, and closing this one must not silence that one.
void ClosePerformance(MusicPerformance& performance) {
  if (LiveSlot() == &performance) {
    DetachMusicSource();
    LiveSlot() = nullptr;
  }
  performance.synth.reset();
}

}  // namespace

MusicPerformance::~MusicPerformance() {
  ClosePerformance(*this);
}

}  // namespace platform

namespace platform::music_core {
namespace {

template <typename T>
int CreateObject(T** out) {
  if (out == nullptr) {
    return kMusicBadArgument;
  }
  *out = new T();
  return kMusicOk;
}

bool DescriptionFileName(const MusicObjectDescription& description, std::string& name) {
  const uint32_t needed = kMusicDescClass | kMusicDescFileName;
  if (description.size != sizeof(MusicObjectDescription) ||
      (description.validData & needed) != needed) {
    return false;
  }
  const void* end = std::memchr(description.fileName, 0, sizeof description.fileName);
  if (end == nullptr || description.fileName[0] == 0) {
    return false;
  }
  name = description.fileName;
  return true;
}

// Reads and parses one music file into a new object of its class, or null.
MusicObject* LoadObject(MusicObjectClass objectClass, const std::string& fileName) {
  std::string text;
  std::string error;
  bool ok = music::ReadMusicFile(fileName, text, error);
  MusicObject* object = nullptr;
  if (ok && objectClass == MusicObjectClass::Segment) {
    auto* segment = new MusicSegment();
    segment->isTemplate = true;
    ok = music::ParseTemplate(text, segment->form, error);
    object = segment;
  } else if (ok && objectClass == MusicObjectClass::Style) {
    auto* style = new MusicStyle();
    ok = music::ParseStyle(text, style->style, error);
    object = style;
  } else if (ok && objectClass == MusicObjectClass::ChordMap) {
    auto* chordMap = new MusicChordMap();
    ok = music::ParseChordMap(text, chordMap->harmony, error);
    object = chordMap;
  }
  if (!ok) {
    std::fprintf(stderr, "music: %s%s%s\n", fileName.c_str(), error.empty() ? "" : ": ",
                 error.c_str());
    delete object;
    return nullptr;
  }
  if (object != nullptr) {
    object->fileName = fileName;
  }
  return object;
}

}  // namespace

int CreatePerformance(MusicPerformance** out) {
  return CreateObject(out);
}
int CreateLoader(MusicLoader** out) {
  return CreateObject(out);
}
int CreateComposer(MusicComposer** out) {
  return CreateObject(out);
}

int PerformanceInit(MusicPerformance* performance, const PerformanceConfig& config) {
  if (performance == nullptr || performance->synth != nullptr) {
    return kMusicBadArgument;
  }
  auto synth = std::make_unique<music::MusicSynth>();
  std::string warning;
  if (!synth->Create(config.sampleRate, config.soundFontPaths, warning)) {
    std::fprintf(stderr, "music: the synthesizer could not be set up; the music is silent\n");
    return kMusicFailed;
  }
  if (!warning.empty()) {
    std::fprintf(stderr, "music: %s\n", warning.c_str());
  }
  performance->synth = std::move(synth);
  AttachMusicSource(&RenderPerformance, performance);
  LiveSlot() = performance;
  return kMusicOk;
}

int PerformanceSetGlobalParam(MusicPerformance* performance, MusicGlobalParam param,
                              const void* data, uint32_t size) {
  // Our synthesizer holds the whole sound font, so every instrument is there
  // already; the request is checked and accepted.
  if (performance == nullptr || param != MusicGlobalParam::AutoDownload || data == nullptr ||
      size != 4) {
    return kMusicBadArgument;
  }
  return kMusicOk;
}

int PerformanceAddPort(MusicPerformance* performance) {
  return performance != nullptr && performance->synth != nullptr ? kMusicOk : kMusicFailed;
}

int LoaderEnableCache(MusicLoader* loader, MusicCacheType /*type*/, bool enable) {
  if (loader == nullptr) {
    return kMusicBadArgument;
  }
  loader->cacheEnabled = enable;
  return kMusicOk;
}

int LoaderGetObject(MusicLoader* loader, const MusicObjectDescription& description,
                    MusicObjectClass wanted, MusicObject** out) {
  if (out == nullptr) {
    return kMusicBadArgument;
  }
  *out = nullptr;
  std::string fileName;
  if (loader == nullptr || !DescriptionFileName(description, fileName) ||
      description.objectClass != wanted) {
    return kMusicBadArgument;
  }
  auto key = std::make_pair(wanted, fileName);
  auto cached = loader->cache.find(key);
  if (cached != loader->cache.end()) {
    ++cached->second->references;
    *out = cached->second;
    return kMusicOk;
  }
  MusicObject* object = LoadObject(wanted, fileName);
  if (object == nullptr) {
    return kMusicNotFound;
  }
  if (loader->cacheEnabled) {
    ++object->references;
    loader->cache[key] = object;
  }
  *out = object;
  return kMusicOk;
}

int LoaderClearCache(MusicLoader* loader, MusicCacheType /*type*/) {
  if (loader == nullptr) {
    return kMusicBadArgument;
  }
  for (auto& entry : loader->cache) {
    DropReference(entry.second);
  }
  loader->cache.clear();
  return kMusicOk;
}

int ComposeSegment(MusicComposer* composer, MusicStyle* style, MusicSegment* musicTemplate,
                   int activity, MusicChordMap* chordMap, MusicSegment** out) {
  if (out == nullptr) {
    return kMusicComposeFailed;
  }
  *out = nullptr;
  if (composer == nullptr || style == nullptr || musicTemplate == nullptr || chordMap == nullptr ||
      !musicTemplate->isTemplate) {
    return kMusicComposeFailed;
  }
  music::Piece piece;
  std::string error;
  if (!music::ComposePiece(style->style, musicTemplate->form, chordMap->harmony, activity,
                           composer->seed, piece, error)) {
    // The piece comes of the style's patterns played over the template's
    // bars: both files are named.
    std::fprintf(stderr, "music: %s over %s: %s\n", style->fileName.c_str(),
                 musicTemplate->fileName.c_str(), error.c_str());
    return kMusicComposeFailed;
  }
  auto* segment = new MusicSegment();
  segment->midiFile = music::WriteMidiFile(piece);
  segment->ownTempo = piece.tempo;
  *out = segment;
  return kMusicOk;
}

int SegmentSetRepeats(MusicSegment* segment, uint32_t repeats) {
  if (segment == nullptr || segment->isTemplate) {
    return kMusicBadArgument;
  }
  segment->repeats = repeats;
  return kMusicOk;
}

int SegmentSetParam(MusicSegment* segment, MusicSegmentParam param) {
  if (segment == nullptr || param != MusicSegmentParam::DisableTempo) {
    return kMusicBadArgument;
  }
  segment->tempoDisabled = true;
  return kMusicOk;
}

int PerformancePlaySegment(MusicPerformance* performance, MusicSegment* segment) {
  if (performance == nullptr || segment == nullptr || performance->synth == nullptr ||
      segment->midiFile.empty()) {
    return kMusicBadArgument;
  }
  // The passes in all are the repeats after the first, plus that first one.
  int passes =
      segment->repeats >= INT_MAX - 1 ? INT_MAX - 1 : static_cast<int>(segment->repeats) + 1;
  // With its tempo track on, the segment sets its own tempo; with it off, the
  // tempo last sent goes on (the segment's own until a tempo was sent).
  double bpm = 0;
  if (segment->tempoDisabled) {
    bpm = performance->tempo > 0 ? performance->tempo : segment->ownTempo;
  }
  LockOutput();
  performance->synth->Play(segment->midiFile, passes, bpm);
  UnlockOutput();
  return kMusicOk;
}

int PerformanceAllocMessage(MusicPerformance* performance, uint32_t size, MusicTempoMessage** out) {
  if (out == nullptr) {
    return kMusicBadArgument;
  }
  *out = nullptr;
  if (performance == nullptr || size < sizeof(MusicTempoMessage)) {
    return kMusicBadArgument;
  }
  *out = new MusicTempoMessage();
  return kMusicOk;
}

int PerformanceSendMessage(MusicPerformance* performance, MusicTempoMessage* message) {
  std::unique_ptr<MusicTempoMessage> owned(message);
  if (performance == nullptr || message == nullptr || message->size != sizeof(MusicTempoMessage) ||
      message->type != kMusicMessageTempo) {
    return kMusicBadArgument;
  }
  // A tempo the player cannot keep is refused and the tempo stays.
  if (!std::isfinite(message->tempo) || message->tempo < 1 || message->tempo > 1000) {
    return kMusicBadArgument;
  }
  performance->tempo = message->tempo;
  if (performance->synth != nullptr) {
    LockOutput();
    performance->synth->SetTempo(message->tempo);
    UnlockOutput();
  }
  return kMusicOk;
}

int PerformanceStop(MusicPerformance* performance) {
  if (performance == nullptr) {
    return kMusicBadArgument;
  }
  if (performance->synth != nullptr) {
    LockOutput();
    performance->synth->Stop();
    UnlockOutput();
  }
  return kMusicOk;
}

int PerformanceCloseDown(MusicPerformance* performance) {
  if (performance == nullptr) {
    return kMusicBadArgument;
  }
  ClosePerformance(*performance);
  return kMusicOk;
}

MusicPerformance* LivePerformance() {
  return LiveSlot();
}

}  // namespace platform::music_core
