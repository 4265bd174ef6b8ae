#pragma once

#include <string>

#include "app/best_score/best_score.h"

namespace grindo {

// The desktop game's kept best score: a small text file (app/best_score/best_score_format.h)
// at a path of BestScorePath, replaced whole at every new best
// (platform/file/replace_file.h) under a lock on `path + ".lock"`, so that
// two copies of the game never lose the better score. Its folder is made
// when the first score is kept. The file, its ".new" and its lock are the
// game's own files in a folder of the user's own (platform/file/own_folder.h):
// a symbolic link in any of their places is never followed but refused, as
// is anything but a regular file there.
class BestScoreFile final : public BestScoreStore {
 public:
  // An empty path: there is no place to keep it.
  explicit BestScoreFile(std::string path);

  // Missing when the file (or its folder) is not there; Unavailable when
  // the folder is not the user's own or a link or anything but a regular
  // file stands in the place of the file, its ".new" or its lock; Ignored
  // when it cannot be read, is larger than kBestScoreMaxBytes or holds no
  // good record. Opened without ever waiting (a FIFO in its place is
  // refused at once) and never written.
  BestScoreReading Load() override;

  // Busy when another copy holds the lock.
  KeepResult KeepHigher(std::uint32_t score, std::string& problem) override;

 private:
  std::string path_;
  std::string folder_;
  std::string name_;
};

}  // namespace grindo
