#include "audio/music.h"

#include "assets/data_files.h"
#include "game/pending_error.h"

#include <cstring>

namespace {

constexpr uint32_t kRepeatsAfterFirstPass = 999;  // 1000 passes in all
constexpr int kActivity = 1;
constexpr double kStartTempo = 180;

// Fills the description's class and file name; the rest stays as it was.
void DescribeFile(platform::MusicObjectDescription& description,
                  platform::MusicObjectClass objectClass, const char* fileName) {
  description.objectClass = objectClass;
  std::memset(description.fileName, 0, sizeof description.fileName);
  std::strncpy(description.fileName, fileName, sizeof description.fileName - 1);
}

template <typename T>
void ReleaseField(T*& field) {
  if (field != nullptr) {
    platform::Release(field);
    field = nullptr;
  }
}

}  // namespace

int InitMusic() {
  if (platform::CreateMusicPerformance(&musicObjects.performance) < 0) {
    pendingError = "Error creating DirectMusicPerformance object";
    return 0;
  }
  if (platform::CreateMusicLoader(&musicObjects.loader) < 0) {
    pendingError = "Error creating DirectMusicLoader object";
    return 0;
  }
  if (platform::CreateMusicComposer(&musicObjects.composer) < 0) {
    pendingError = "Error creating DirectMusicComposer object";
    return 0;
  }
  // The results of the set-up steps, the first play, the tempo switch and the
  // first tempo are not tested: start-up goes on even if they fail.
  platform::PerformanceInit(musicObjects.performance);
  const uint32_t autoDownload = 1;
  platform::PerformanceSetGlobalParam(musicObjects.performance,
                                      platform::MusicGlobalParam::AutoDownload, &autoDownload,
                                      sizeof autoDownload);
  platform::PerformanceAddPort(musicObjects.performance);
  if (ComposeMusic() == 0) {
    pendingError = "Error loading music";
    return 0;
  }
  MusicPlay();
  platform::SegmentSetParam(musicObjects.musicSegment, platform::MusicSegmentParam::DisableTempo,
                            0xFFFF, 0, 0, nullptr);
  MusicSetTempo(kStartTempo);
  return 1;
}

int ComposeMusic() {
  platform::LoaderEnableCache(musicObjects.loader, platform::MusicCacheType::AllTypes, true);
  platform::MusicObjectDescription description;
  std::memset(&description, 0, sizeof description);
  description.size = sizeof description;
  description.validData =
      platform::kMusicDescClass | platform::kMusicDescFileName | platform::kMusicDescFullPath;

  // A load fails when no object comes back, whatever the loader's result says.
  DescribeFile(description, platform::MusicObjectClass::Segment, kTemplateFileName);
  platform::LoaderGetObject(musicObjects.loader, description, &musicObjects.musicTemplate);
  if (musicObjects.musicTemplate == nullptr) {
    return 0;
  }
  DescribeFile(description, platform::MusicObjectClass::Style, kStyleFileName);
  platform::LoaderGetObject(musicObjects.loader, description, &musicObjects.musicStyle);
  if (musicObjects.musicStyle == nullptr) {
    return 0;
  }
  DescribeFile(description, platform::MusicObjectClass::ChordMap, kChordMapFileName);
  platform::LoaderGetObject(musicObjects.loader, description, &musicObjects.chordMap);
  if (musicObjects.chordMap == nullptr) {
    return 0;
  }
  if (platform::ComposeSegmentFromTemplate(
          musicObjects.composer, musicObjects.musicStyle, musicObjects.musicTemplate, kActivity,
          musicObjects.chordMap, &musicObjects.musicSegment) != 0) {
    return 0;
  }
  platform::SegmentSetRepeats(musicObjects.musicSegment, kRepeatsAfterFirstPass);
  return 1;
}

void MusicPlay() {
  // Also reached by a late space key-down after shutdown: then nothing exists.
  if (musicObjects.performance == nullptr || musicObjects.musicSegment == nullptr) {
    return;
  }
  platform::PerformancePlaySegment(musicObjects.performance, musicObjects.musicSegment, 0, 0);
}

void MusicSetTempo(double bpm) {
  if (musicObjects.performance == nullptr) {
    return;
  }
  platform::MusicTempoMessage* message = nullptr;
  if (platform::PerformanceAllocMessage(musicObjects.performance, sizeof *message, &message) < 0 ||
      message == nullptr) {
    return;
  }
  std::memset(message, 0, sizeof *message);
  message->size = sizeof *message;
  message->flags = platform::kMusicMessageRefTime;
  message->time = 0;  // already past: the new tempo holds at once
  message->type = platform::kMusicMessageTempo;
  message->tempo = bpm;
  platform::PerformanceSendMessage(musicObjects.performance, message);
}

void ReleaseMusic() {
  if (musicObjects.loader != nullptr) {
    platform::LoaderClearCache(musicObjects.loader, platform::MusicCacheType::AllTypes);
  }
  if (musicObjects.performance != nullptr) {
    platform::PerformanceStop(musicObjects.performance, nullptr, 0, 0);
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

void ResetMusicRecords() {
  musicObjects = MusicObjects();
}
