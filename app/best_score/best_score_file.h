#pragma once

#include <string>

#include "app/best_score/best_score.h"

namespace grindo {

// The desktop game's kept best score: a small text file (app/best_score/best_score_format.h)
// at a path of BestScorePath, replaced whole at every new best
// (platform/file/replace_file.h) under a lock on `path + ".lock"`, so that
// two copies of the game never lose the better score. Its folder is made
// when the first score is kept.
class BestScoreFile final : public BestScoreStore {
 public:
  // An empty path: there is no place to keep it. `beforeRename` is the
  // replacement's test seam (ReplaceFile).
  explicit BestScoreFile(std::string path, void (*beforeRename)() = nullptr);

  // Missing when the file (or its folder) is not there; Ignored when it is
  // not a regular file (after symbolic links), cannot be read, is larger
  // than kBestScoreMaxBytes or holds no good record. Opened without ever
  // waiting (a FIFO in its place is refused at once) and never written.
  BestScoreReading Load() override;

  // A symbolic link in the file's place is followed: its target is
  // replaced, in the target's folder.
  bool KeepHigher(std::uint32_t score, std::string& problem) override;

 private:
  std::string path_;
  void (*beforeRename_)();
};

}  // namespace grindo
