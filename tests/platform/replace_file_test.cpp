#include "platform/file/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/scratch_folder.h"

namespace grindo {

// The order that makes a replacement last through a power cut: the new
// file flushed whole, then renamed into place, then its folder flushed;
// seen through the calls a replacement makes.
namespace {

namespace file = platform::file;

std::vector<std::string> steps;

int RecordFlush(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0) {
    steps.push_back("flush of a closed descriptor");
  } else if (S_ISDIR(status.st_mode)) {
    steps.push_back("flush the folder");
  } else {
    // What is flushed must be the whole new file (a write-only descriptor:
    // its length tells).
    steps.push_back("flush the new file of " + std::to_string(status.st_size) + " bytes");
  }
  return fsync(fd);
}

int RecordRename(int folderFd, const char* from, const char* to) {
  steps.push_back(std::string("rename ") + from + " to " + to);
  return renameat(folderFd, from, folderFd, to);
}

const file::ReplaceCalls kRecorded{&RecordFlush, &RecordRename};

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    steps.clear();
    file::SetReplaceCalls(&kRecorded);
  }
  void TearDown() override { file::SetReplaceCalls(nullptr); }

  ScratchFolder folder;
};

TEST_F(ReplaceFileTest, TheNewFileIsFlushedThenRenamedThenTheFolderFlushed) {
  for (const bool replacing : {false, true}) {
    SCOPED_TRACE(replacing ? "over an old file" : "the first");
    steps.clear();
    file::OwnFolder own;
    std::string problem;
    ASSERT_EQ(own.Open(folder.path(), problem), file::FolderOpen::kOpened) << problem;

    ASSERT_TRUE(file::ReplaceFile(own, "kept", replacing ? "two\n" : "one\n", problem)) << problem;

    const std::string text = replacing ? "two\n" : "one\n";
    EXPECT_EQ(steps, (std::vector<std::string>{"flush the new file of 4 bytes",
                                               "rename kept.new to kept", "flush the folder"}));
    EXPECT_EQ(ReadWhole(folder.Path("kept")), text);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"kept"});
  }
}

// A folder that cannot be flushed fails the replacement, which says so.
TEST_F(ReplaceFileTest, AFolderFlushThatFailsIsSaid) {
  static const file::ReplaceCalls failing{
      [](int fd) {
        struct stat status;
        if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
          errno = EIO;
          return -1;
        }
        return fsync(fd);
      },
      &RecordRename};
  file::SetReplaceCalls(&failing);
  file::OwnFolder own;
  std::string problem;
  ASSERT_EQ(own.Open(folder.path(), problem), file::FolderOpen::kOpened) << problem;

  EXPECT_FALSE(file::ReplaceFile(own, "kept", "one\n", problem));
  EXPECT_EQ(problem, "cannot flush the folder: Input/output error");
}

}  // namespace

}  // namespace grindo
