#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/game_layers.h"
#include "app/options.h"
#include "app/win_main.h"
#include "assets/data_files.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "game/game_state.h"
#include "game/pending_error.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_music.h"
#include "platform/headless/headless_sound.h"
#include "platform/headless/headless_window.h"
#include "tests/app/headless_records.h"
#include "tests/scratch_folder.h"
#include "video/display.h"

namespace grindo {

// The shell over the real screen, sound and music layers and the headless
// platform: what a failing platform operation leads to, end to end.
namespace {

using platform::headless::CallLog;
using platform::headless::MessageBoxesShown;

class LayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHeadlessRecords();
    platform::headless::SetCallRecording(true);
    InstallShellLayers(GameLayers());
    // The music engine's steps answer the same fault injection as the platform's.
    music::SetStepCheck(&platform::headless::RecordCall);
    options = Options{};
  }
  void TearDown() override {
    // A failed start leaves the layers' objects to the shutdown; run it
    // again so the next case starts with nothing.
    ShutdownApplication();
    platform::headless::SetCallRecording(false);
    platform::headless::ResetFaults();
    options = Options{};
  }

  static int RunProgram() {
    return WinMain(platform::ProgramInstance(), nullptr, "", platform::ShowCommand::Default);
  }
};

// After any end of the program nothing of the screen, the sound or the music
// is left: no surface, no device, no music object.
void ExpectEverythingReleased() {
  EXPECT_EQ(platform::headless::LiveDisplayDevices(), 0);
  EXPECT_EQ(platform::headless::LiveSurfaces(), 0);
  EXPECT_FALSE(platform::headless::SoundDeviceOpen());
  EXPECT_EQ(musicObjects.performance, nullptr);
  EXPECT_EQ(musicObjects.loader, nullptr);
  EXPECT_EQ(musicObjects.composer, nullptr);
  EXPECT_EQ(musicObjects.musicTemplate, nullptr);
  EXPECT_EQ(musicObjects.musicStyle, nullptr);
  EXPECT_EQ(musicObjects.chordMap, nullptr);
  EXPECT_EQ(musicObjects.musicSegment, nullptr);
}

bool DataFilesBuilt() {
  return std::filesystem::exists(kSpriteFiles.front());
}

struct PlatformFailure {
  const char* operation;
  const char* text;
};

// Every start-up step that can fail, in start-up order.
const PlatformFailure kPlatformFailures[] = {
    {"RegisterWindowClass", "Error Registering Window Class"},
    {"CreateMainWindow", "Error Creating Window"},
    {"CreateDisplayDevice", "DirectDrawCreate FAILED"},
    {"SetExclusiveFullScreen", "SetCooperativeLevel FAILED"},
    {"SetDisplayMode", "Error Setting Display Mode"},
    {"CreateFlipChain", "CreateSurface FAILED"},
    {"GetAttachedBackBuffer", "CreateSurface FAILED"},
    {"LoadBitmapFile", "Error Loading Image"},
    {"CreateOffscreenSurface", "Error Loading Image"},
    {"CreateSoundDevice", "DirectSoundCreate FAILED"},
    {"SetSoundCooperativeLevel", "SetCooperativeLevel FAILED"},
    {"CreateSoundBuffer", "CreateBuffer FAILED"},
    {"LockSoundBuffer", "Error Loading Sound"},
    {"UnlockSoundBuffer", "Error Loading Sound"},
    {"CreateMusicPerformance", "Error creating DirectMusicPerformance object"},
    {"CreateMusicLoader", "Error creating DirectMusicLoader object"},
    {"CreateMusicComposer", "Error creating DirectMusicComposer object"},
    {"LoaderGetObject", "Error loading music"},
    {"ComposeSegmentFromTemplate", "Error loading music"},
};

TEST_F(LayersTest, AFailingOperationIsReportedOnceAndLast) {
  if (!DataFilesBuilt()) {
    GTEST_SKIP() << "the data files are not built in " << std::filesystem::current_path();
  }
  for (const PlatformFailure& failure : kPlatformFailures) {
    SCOPED_TRACE(failure.operation);
    SetUp();
    platform::headless::FailCall(failure.operation);

    EXPECT_EQ(RunProgram(), 0);

    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].text, failure.text);
    EXPECT_EQ(MessageBoxesShown()[0].title, "Spiel - Davadudir");
    ASSERT_GE(CallLog().size(), 2u);
    EXPECT_EQ(CallLog().back(), "ShowMessageBox");
    EXPECT_EQ(CallLog()[CallLog().size() - 2], "CloseThreadLibrary");
    for (const std::string& call : CallLog()) {
      EXPECT_NE(call, "PollMessage") << "the loop ran";
    }
    EXPECT_EQ(pendingError, nullptr);
    ExpectEverythingReleased();
    ShutdownApplication();
    EXPECT_EQ(MessageBoxesShown().size(), 1u) << "a second shutdown showed the box";
  }
}

// A later step of each layer fails too, not only its first call: the third
// image, the fourth sound buffer, the second music file.
TEST_F(LayersTest, AFailureInsideALayerStopsAtThatStep) {
  if (!DataFilesBuilt()) {
    GTEST_SKIP() << "the data files are not built in " << std::filesystem::current_path();
  }
  const struct {
    const char* operation;
    int nth;
    const char* text;
  } cases[] = {
      {"LoadBitmapFile", 3, "Error Loading Image"},
      {"CreateSoundBuffer", 4, "CreateBuffer FAILED"},
      {"LoaderGetObject", 2, "Error loading music"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    SetUp();
    platform::headless::FailCall(c.operation, c.nth);
    EXPECT_EQ(RunProgram(), 0);
    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].text, c.text);
    int calls = 0;
    for (const std::string& call : CallLog()) {
      calls += call == c.operation ? 1 : 0;
    }
    EXPECT_EQ(calls, c.nth) << "the steps after the failing one were tried";
    ExpectEverythingReleased();
  }
}

// The 29 data files and the text that a run without each of them ends with.
struct DataFile {
  const char* name;
  const char* text;
};

constexpr const char* kImageText = "Error Loading Image";
constexpr const char* kSoundText = "CreateBuffer FAILED";
constexpr const char* kMusicText = "Error loading music";

// Every data file with the text its loss shows, in the data list's order.
std::vector<DataFile> ListedDataFiles() {
  std::vector<DataFile> files;
  for (const char* name : kSpriteFiles) {
    files.push_back({name, kImageText});
  }
  for (const char* name : kSoundFiles) {
    files.push_back({name, kSoundText});
  }
  for (const char* name : kMusicFileNames) {
    files.push_back({name, kMusicText});
  }
  return files;
}

const std::vector<DataFile> kDataFiles = ListedDataFiles();

enum class Damage { Missing, Empty, Garbage };

std::vector<std::string> FolderListing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string() + ":" +
                    std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A scratch copy of the data folder with one file damaged; the program runs
// inside it and the folder is gone afterwards.
class DamagedDataFolder {
 public:
  DamagedDataFolder(const std::filesystem::path& data, const char* file, Damage damage)
      : home_(std::filesystem::current_path()), folder_(scratch_.path()) {
    for (const DataFile& each : kDataFiles) {
      std::filesystem::copy_file(data / each.name, folder_ / each.name);
    }
    const std::filesystem::path damaged = folder_ / file;
    std::filesystem::remove(damaged);
    if (damage != Damage::Missing) {
      std::ofstream out(damaged, std::ios::binary);
      if (damage == Damage::Garbage) {
        for (int i = 0; i < 3000; ++i) {
          out.put(static_cast<char>((i * 131 + 7) % 251));
        }
      }
    }
    std::filesystem::current_path(folder_);
  }
  ~DamagedDataFolder() { std::filesystem::current_path(home_); }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path home_;
  ScratchFolder scratch_;
  std::filesystem::path folder_;
};

TEST_F(LayersTest, EachDataFileMissingEmptyOrGarbageEndsWithItsText) {
  if (!DataFilesBuilt()) {
    GTEST_SKIP() << "the data files are not built in " << std::filesystem::current_path();
  }
  const std::filesystem::path data = std::filesystem::current_path();
  std::vector<std::pair<DataFile, Damage>> cases;
  for (const DataFile& file : kDataFiles) {
    cases.emplace_back(file, Damage::Missing);
  }
  for (const DataFile& file : {kDataFiles[9], kDataFiles[22], kDataFiles[27]}) {
    cases.emplace_back(file, Damage::Empty);
    cases.emplace_back(file, Damage::Garbage);
  }
  for (const auto& [file, damage] : cases) {
    SCOPED_TRACE(std::string(file.name) + " damage " + std::to_string(static_cast<int>(damage)));
    SetUp();
    DamagedDataFolder scratch(data, file.name, damage);
    const std::vector<std::string> before = FolderListing(scratch.folder());

    EXPECT_EQ(RunProgram(), 0);

    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].text, file.text);
    EXPECT_EQ(FolderListing(scratch.folder()), before) << "a file was created or changed";
    ExpectEverythingReleased();
  }
}

// A whole run: title frames until Escape, then the orderly end.
TEST_F(LayersTest, RunEndsWithEscapeAndNoBox) {
  if (!DataFilesBuilt()) {
    GTEST_SKIP() << "the data files are not built in " << std::filesystem::current_path();
  }
  platform::headless::SetCounterFrequency(600);
  platform::headless::SetClockReadHook([reads = 0]() mutable {
    platform::headless::SetCounter(reads * 11);  // past the deadline every read
    if (++reads == 30) {
      platform::headless::QueueKeyDown(platform::kKeyEscape);
    }
  });

  EXPECT_EQ(RunProgram(), 0);

  EXPECT_TRUE(MessageBoxesShown().empty())
      << MessageBoxesShown().front().text << " at start or during play";
  EXPECT_TRUE(platform::headless::MainWindowState().destroyed);
  EXPECT_EQ(gameState.playing, 0);
  ExpectEverythingReleased();
}

// Muted, the game needs no sound output: where none opens it plays on
// silently to its orderly end; not muted, the same start is refused with the
// box (kPlatformFailures).
TEST_F(LayersTest, MutedWithoutASoundOutputTheGamePlaysSilently) {
  if (!DataFilesBuilt()) {
    GTEST_SKIP() << "the data files are not built in " << std::filesystem::current_path();
  }
  options.mute = true;
  platform::headless::FailAlways("CreateSoundDevice");
  bool silentInPlay = false;
  platform::headless::SetCounterFrequency(600);
  platform::headless::SetClockReadHook([&silentInPlay, reads = 0]() mutable {
    platform::headless::SetCounter(reads * 11);  // past the deadline every read
    if (++reads == 30) {
      silentInPlay = platform::headless::SoundDeviceSilent();
      platform::headless::QueueKeyDown(platform::kKeyEscape);
    }
  });

  EXPECT_EQ(RunProgram(), 0);

  EXPECT_TRUE(MessageBoxesShown().empty()) << MessageBoxesShown().front().text;
  EXPECT_TRUE(silentInPlay) << "the silent device was not the one in play";
  EXPECT_TRUE(platform::headless::MainWindowState().destroyed);
  ExpectEverythingReleased();
}

// The title music as the device pulls it, at the volumes of the options, and
// the notes the performance played meanwhile.
struct TitleSound {
  std::vector<float> samples;
  std::size_t notes = 0;
};

TEST_F(LayersTest, TheMusicVolumeScalesTheTitleMusicAndMutedItPlaysOnSilently) {
  if (!DataFilesBuilt()) {
    GTEST_SKIP() << "the data files are not built in " << std::filesystem::current_path();
  }
  const auto hear = [this](int musicVolume, bool mute) {
    TearDown();
    SetUp();
    options.musicVolume = musicVolume;
    options.mute = mute;
    platform::headless::SetMusicSampleRate(0);  // the device's rate, as the game runs
    EXPECT_EQ(InitApplication(platform::ProgramInstance(), platform::ShowCommand::Default), 1);
    TitleSound heard;
    constexpr int kPull = 512;             // one callback of the device
    heard.samples.resize(2 * kPull * 94);  // about one second
    for (std::size_t done = 0; done < heard.samples.size(); done += 2 * kPull) {
      platform::headless::PullOutput(heard.samples.data() + done, kPull);
    }
    heard.notes = platform::headless::MusicNotesPlayed().size();
    ShutdownApplication();
    return heard;
  };
  const TitleSound full = hear(100, false);
  const TitleSound half = hear(50, false);
  const TitleSound muted = hear(100, true);
  const TitleSound zero = hear(0, false);
  if (std::all_of(full.samples.begin(), full.samples.end(), [](float s) { return s == 0; })) {
    GTEST_SKIP() << "no sound font: the music is silent";
  }
  ASSERT_GT(full.notes, 0u);
  for (std::size_t i = 0; i < full.samples.size(); ++i) {
    ASSERT_EQ(half.samples[i], 0.5f * full.samples[i]) << "sample " << i;
    ASSERT_EQ(muted.samples[i], 0.0f) << "sample " << i;
    ASSERT_EQ(zero.samples[i], 0.0f) << "sample " << i;
  }
  EXPECT_EQ(half.notes, full.notes);
  EXPECT_EQ(muted.notes, full.notes) << "muted, the music plays on";
  EXPECT_EQ(zero.notes, full.notes);
}

}  // namespace

}  // namespace grindo
