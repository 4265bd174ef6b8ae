/*
 * Gives music tests a working directory of their own and a clean starting state. MusicFolder makes
 * its scratch folder the current directory while it lives, so relative file names resolve there.
 * ResetMusicWorld and RenderSeconds then work on the one global performance.
 */
#include "music_fixture.h"

#include "audio/music.h"
#include "game/pending_error.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_music.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace grindo {

MusicFolder::MusicFolder() {
  char buffer[4096];
  previous_ = getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
  path_ = scratch_.path();
  if (path_.empty() || chdir(path_.c_str()) != 0) {
    std::abort();
  }
}

// The body runs before scratch_ is destroyed, so the process has already left the folder by then.
MusicFolder::~MusicFolder() {
  if (chdir(previous_.c_str()) != 0) {
    std::abort();
  }
}

void MusicFolder::Write(const std::string& name, const std::string& text) const {
  std::ofstream(path_ + "/" + name, std::ios::binary) << text;
}

void MusicFolder::Remove(const std::string& name) const {
  std::remove((path_ + "/" + name).c_str());
}

void MusicFolder::CopyGameFiles() const {
  for (const char* name : kMusicFileNames) {
    Write(name, GameMusicFile(name));
  }
}

std::vector<float> RenderSeconds(double seconds) {
  int rate = platform::headless::LiveMusicSampleRate();
  // Without a live rate the length is reckoned at 44100, so one second is 44100 frames and 88200
  // floats.
  size_t frames = static_cast<size_t>(seconds * (rate > 0 ? rate : 44100));
  std::vector<float> samples(frames * 2);
  platform::headless::RenderMusic(samples.data(), static_cast<int>(frames));
  return samples;
}

// The release comes before the log is cleared, so its own calls cannot show up in the next case's
// log.
void ResetMusicWorld() {
  ReleaseMusic();
  ResetMusicState();
  platform::headless::ResetFaults();
  platform::headless::ClearCallLog();
  platform::headless::SetCallRecording(false);
  platform::headless::ResetMusicPlatform();
  // The engine's steps answer the same fault injection as the platform's.
  music::SetStepCheck(&platform::headless::RecordCall);
  pendingError = nullptr;
}

}  // namespace grindo
