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
  return object;
}

}  // namespace

MusicPerformance* CreatePerformance() {
  return new MusicPerformance();
}
MusicLoader* CreateLoader() {
  return new MusicLoader();
}
MusicComposer* CreateComposer() {
  return new MusicComposer();
}

bool PerformanceInit(MusicPerformance* performance, const PerformanceConfig& config) {
  if (performance == nullptr || performance->synth != nullptr) {
    return false;
  }
  auto synth = std::make_unique<synth::MusicSynth>();
  std::string warning;
  if (!synth->Create(config.sampleRate, config.soundFontPaths, warning)) {
    std::fprintf(stderr, "music: the synthesizer could not be set up; the music is silent\n");
    return false;
  }
  if (!warning.empty()) {
    std::fprintf(stderr, "music: %s\n", warning.c_str());
  }
  performance->synth = std::move(synth);
  AttachMusicSource(&RenderPerformance, performance);
  LiveSlot() = performance;
  return true;
}

bool PerformanceSetAutoDownload(MusicPerformance* performance, bool /*on*/) {
  // Our synthesizer holds the whole sound font, so every instrument is there
  // already; the request is accepted.
  return performance != nullptr;
}

bool PerformanceAddPort(MusicPerformance* performance) {
  return performance != nullptr && performance->synth != nullptr;
}

bool LoaderEnableCache(MusicLoader* loader, bool enable) {
  if (loader == nullptr) {
    return false;
  }
  loader->cacheEnabled = enable;
  return true;
}

MusicObject* LoaderGetObject(MusicLoader* loader, MusicObjectClass wanted, const char* fileName) {
  if (loader == nullptr || fileName == nullptr || fileName[0] == 0) {
    return nullptr;
  }
  auto key = std::make_pair(wanted, std::string(fileName));
  auto cached = loader->cache.find(key);
  if (cached != loader->cache.end()) {
    ++cached->second->references;
    return cached->second;
  }
  MusicObject* object = LoadObject(wanted, key.second);
  if (object != nullptr && loader->cacheEnabled) {
    ++object->references;
    loader->cache[key] = object;
  }
  return object;
}

bool LoaderClearCache(MusicLoader* loader) {
  if (loader == nullptr) {
    return false;
  }
  for (auto& entry : loader->cache) {
    DropReference(entry.second);
  }
  loader->cache.clear();
  return true;
}

MusicSegment* ComposeSegment(MusicComposer* composer, MusicStyle* style,
                             MusicSegment* musicTemplate, int activity, MusicChordMap* chordMap) {
  if (composer == nullptr || style == nullptr || musicTemplate == nullptr || chordMap == nullptr ||
      !musicTemplate->isTemplate) {
    return nullptr;
  }
  music::Piece piece;
  std::string error;
  if (!music::ComposePiece(style->style, musicTemplate->form, chordMap->harmony, activity,
                           composer->seed, piece, error)) {
    std::fprintf(stderr, "music: %s\n", error.c_str());
    return nullptr;
  }
  auto* segment = new MusicSegment();
  segment->midiFile = music::WriteMidiFile(piece);
  segment->ownTempo = piece.tempo;
  return segment;
}

bool SegmentSetRepeats(MusicSegment* segment, uint32_t repeats) {
  if (segment == nullptr || segment->isTemplate) {
    return false;
  }
  segment->repeats = repeats;
  return true;
}

bool SegmentDisableTempo(MusicSegment* segment) {
  if (segment == nullptr) {
    return false;
  }
  segment->tempoDisabled = true;
  return true;
}

bool PerformancePlaySegment(MusicPerformance* performance, MusicSegment* segment) {
  if (performance == nullptr || segment == nullptr || performance->synth == nullptr ||
      segment->midiFile.empty()) {
    return false;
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
  return true;
}

bool PerformanceSendTempo(MusicPerformance* performance, double bpm) {
  // A tempo the player cannot keep is refused and the tempo stays.
  if (performance == nullptr || !std::isfinite(bpm) || bpm < 1 || bpm > 1000) {
    return false;
  }
  performance->tempo = bpm;
  if (performance->synth != nullptr) {
    LockOutput();
    performance->synth->SetTempo(bpm);
    UnlockOutput();
  }
  return true;
}

bool PerformanceStop(MusicPerformance* performance) {
  if (performance == nullptr) {
    return false;
  }
  if (performance->synth != nullptr) {
    LockOutput();
    performance->synth->Stop();
    UnlockOutput();
  }
  return true;
}

bool PerformanceCloseDown(MusicPerformance* performance) {
  if (performance == nullptr) {
    return false;
  }
  ClosePerformance(*performance);
  return true;
}

MusicPerformance* LivePerformance() {
  return LiveSlot();
}

}  // namespace platform::music_core
