#include "audio/music.h"

#include "assets/data_files.h"
#include "game/pending_error.h"

#include <climits>

namespace grindo {

namespace {

constexpr std::uint32_t kRepeatsAfterFirstPass = 999;  // 1000 passes in all
constexpr int kActivity = 1;
constexpr double kStartTempo = 180;

template <typename T>
void ReleaseField(T*& field) {
  if (field != nullptr) {
    Release(field);  // the engine's or the platform's, by the field's type
    field = nullptr;
  }
}

// One play of the composed segment: its passes in all are the repeats after
// the first plus that first one. With its tempo track on, the segment sets
// its own tempo; with it off, the tempo last sent goes on (the segment's own
// until a tempo was sent).
platform::MidiPlay PlayOf(const music::MusicSegment& segment) {
  platform::MidiPlay play;
  play.file = segment.midiFile.data();
  play.bytes = segment.midiFile.size();
  play.passes =
      segment.repeats >= INT_MAX - 1 ? INT_MAX - 1 : static_cast<int>(segment.repeats) + 1;
  play.outsideTempo = segment.tempoDisabled;
  play.fallbackTempo = segment.ownTempo;
  return play;
}

}  // namespace

int InitMusic() {
  musicObjects.performance = platform::CreateMusicPerformance();
  if (musicObjects.performance == nullptr) {
    pendingError = "Error creating DirectMusicPerformance object";
    return 0;
  }
  musicObjects.loader = music::CreateMusicLoader();
  if (musicObjects.loader == nullptr) {
    pendingError = "Error creating DirectMusicLoader object";
    return 0;
  }
  musicObjects.composer = music::CreateMusicComposer();
  if (musicObjects.composer == nullptr) {
    pendingError = "Error creating DirectMusicComposer object";
    return 0;
  }
  // The results of the set-up steps, the first play, the tempo switch and the
  // first tempo are not tested: start-up goes on even if they fail.
  platform::PerformanceInit(musicObjects.performance);
  platform::PerformanceSetAutoDownload(musicObjects.performance, true);
  platform::PerformanceAddPort(musicObjects.performance);
  if (ComposeMusic() == 0) {
    pendingError = "Error loading music";
    return 0;
  }
  MusicPlay();
  music::SegmentDisableTempo(musicObjects.musicSegment);
  MusicSetTempo(kStartTempo);
  return 1;
}

int ComposeMusic() {
  music::LoaderEnableCache(musicObjects.loader, true);
  musicObjects.musicTemplate = music::LoaderGetTemplate(musicObjects.loader, kTemplateFileName);
  if (musicObjects.musicTemplate == nullptr) {
    return 0;
  }
  musicObjects.musicStyle = music::LoaderGetStyle(musicObjects.loader, kStyleFileName);
  if (musicObjects.musicStyle == nullptr) {
    return 0;
  }
  musicObjects.chordMap = music::LoaderGetChordMap(musicObjects.loader, kChordMapFileName);
  if (musicObjects.chordMap == nullptr) {
    return 0;
  }
  musicObjects.musicSegment = music::ComposeSegmentFromTemplate(
      musicObjects.composer, musicObjects.musicStyle, musicObjects.musicTemplate, kActivity,
      musicObjects.chordMap);
  if (musicObjects.musicSegment == nullptr) {
    return 0;
  }
  music::SegmentSetRepeats(musicObjects.musicSegment, kRepeatsAfterFirstPass);
  return 1;
}

void MusicPlay() {
  // Also reached by a late space key-down after shutdown: then nothing exists.
  if (musicObjects.performance == nullptr || musicObjects.musicSegment == nullptr) {
    return;
  }
  platform::PerformancePlaySegment(musicObjects.performance, PlayOf(*musicObjects.musicSegment));
}

void MusicSetTempo(double bpm) {
  if (musicObjects.performance == nullptr) {
    return;
  }
  // Acts at once; a refused tempo leaves the one that holds.
  platform::PerformanceSendTempo(musicObjects.performance, bpm);
}

void ReleaseMusic() {
  if (musicObjects.loader != nullptr) {
    music::LoaderClearCache(musicObjects.loader);
  }
  if (musicObjects.performance != nullptr) {
    platform::PerformanceStop(musicObjects.performance);
    platform::PerformanceCloseDown(musicObjects.performance);
  }
  ReleaseField(musicObjects.musicSegment);
  ReleaseField(musicObjects.musicTemplate);
  ReleaseField(musicObjects.musicStyle);
  ReleaseField(musicObjects.chordMap);
  ReleaseField(musicObjects.composer);
  ReleaseField(musicObjects.loader);
  ReleaseField(musicObjects.performance);
}

void ResetMusicState() {
  musicObjects = MusicObjects();
}

}  // namespace grindo
