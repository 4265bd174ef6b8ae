#pragma once

#include <string>
#include <vector>

#include "game_music_file.h"
#include "tests/scratch_folder.h"

namespace grindo {

// A scratch folder that is the current directory while it lives, holding the
// game's three music files (or test versions of them).
class MusicFolder {
 public:
  MusicFolder();
  ~MusicFolder();
  MusicFolder(const MusicFolder&) = delete;
  MusicFolder& operator=(const MusicFolder&) = delete;

  // Writes `text` as `name` in the folder; Remove deletes a file.
  void Write(const std::string& name, const std::string& text) const;
  void Remove(const std::string& name) const;
  // Copies the game's own three files in.
  void CopyGameFiles() const;

 private:
  ScratchFolder scratch_;
  std::string path_;
  std::string previous_;
};

// Renders `seconds` of the live performance at its rate; interleaved stereo.
std::vector<float> RenderSeconds(double seconds);

// Starts a case from nothing: music released and forgotten, faults, call log and
// headless music controls reset, no pending error.
void ResetMusicWorld();

}  // namespace grindo
