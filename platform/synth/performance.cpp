#include "platform/synth/performance.h"

#include <cmath>
#include <cstdio>

#include "platform/audio_output.h"
#include "platform/common/printable_text.h"

namespace grindo {

namespace platform {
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

namespace platform::performance {

bool Init(MusicPerformance* performance, const Config& config) {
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
    std::fprintf(stderr, "music: %s\n", PrintableText(warning).c_str());
  }
  performance->synth = std::move(synth);
  AttachMusicSource(&RenderPerformance, performance);
  LiveSlot() = performance;
  return true;
}

bool AddPort(MusicPerformance* performance) {
  return performance != nullptr && performance->synth != nullptr;
}

bool Play(MusicPerformance* performance, const MidiPlay& play) {
  if (performance == nullptr || performance->synth == nullptr || play.file == nullptr ||
      play.bytes == 0 || play.passes < 1) {
    return false;
  }
  // With the file's tempo off, the tempo last sent goes on (the fallback until
  // a tempo was sent).
  double bpm = 0;
  if (play.outsideTempo) {
    bpm = performance->tempo > 0 ? performance->tempo : play.fallbackTempo;
  }
  LockOutput();
  performance->synth->Play(play.file, play.bytes, play.passes, bpm);
  UnlockOutput();
  return true;
}

bool SendTempo(MusicPerformance* performance, double bpm) {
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

bool Stop(MusicPerformance* performance) {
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

bool CloseDown(MusicPerformance* performance) {
  if (performance == nullptr) {
    return false;
  }
  ClosePerformance(*performance);
  return true;
}

MusicPerformance* Live() {
  return LiveSlot();
}

}  // namespace platform::performance

}  // namespace grindo
