/*
 * Tests that RegularFile opens and reads regular files and refuses folders, FIFOs and devices
 * without waiting on them. The fixture lays out one entry of each basic kind in a scratch folder,
 * and the tests add FIFOs and further links. The last test reaches between the opener's check of a
 * name and its open through SetStatBeforeOpen, where StatThenSwap replaces the file that
 * pendingSwap describes. Both the hook and that pointer are process-wide, so the test clears them
 * when it is done.
 */
#include "platform/file/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/platform/file/fifo.h"
#include "tests/scratch_folder.h"

namespace grindo {

namespace {

using platform::file::IsReadableRegularFile;
using platform::file::OpenResult;
using platform::file::RegularFile;

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    folder_ = scratch_.path();
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before a test opens it.
    std::ofstream(folder_ / "data.bin", std::ios::binary) << "0123456789";
    std::ofstream(folder_ / "empty.bin", std::ios::binary);
    std::filesystem::create_symlink(folder_ / "data.bin", folder_ / "link.bin");
    // gone.bin is not created, so this link leads nowhere; a test later checks that opening the
    // link did not create it.
    std::filesystem::create_symlink(folder_ / "gone.bin", folder_ / "dangling.bin");
    std::filesystem::create_directory(folder_ / "folder.bin");
  }
  std::string At(const char* name) const { return (folder_ / name).string(); }

  ScratchFolder scratch_;
  std::filesystem::path folder_;
};

TEST_F(RegularFileTest, ARegularFileOrALinkToOneOpensAndReads) {
  for (const char* name : {"data.bin", "link.bin"}) {
    SCOPED_TRACE(name);
    RegularFile file;
    ASSERT_EQ(file.Open(At(name).c_str()), OpenResult::kOpened);
    EXPECT_EQ(file.Size(), 10u);
    char bytes[16] = {};
    EXPECT_EQ(file.Read(bytes, 4), 4u);
    // Asks for 12 bytes with 6 left: a short count at the end of the file is not a failure. The
    // array was zeroed, so the text read stays terminated.
    EXPECT_EQ(file.Read(bytes + 4, sizeof bytes - 4), 6u);  // the rest, then the end
    EXPECT_EQ(std::string(bytes), "0123456789");
    EXPECT_FALSE(file.Failed());
    EXPECT_TRUE(IsReadableRegularFile(At(name).c_str()));
  }
  RegularFile empty;
  ASSERT_EQ(empty.Open(At("empty.bin").c_str()), OpenResult::kOpened);
  EXPECT_EQ(empty.Size(), 0u);
}

TEST_F(RegularFileTest, AnythingButARegularFileIsRefusedAtOnce) {
  const test::FifoInPlace fifo(At("fifo.bin"));
  ASSERT_TRUE(fifo.Made());
  std::filesystem::create_symlink(fifo.Path(), folder_ / "fifo-link.bin");
  struct Case {
    std::string path;
    OpenResult result;
    int error;  // errno after kCannotOpen
  };
  const Case cases[] = {
      {At("missing.bin"), OpenResult::kCannotOpen, ENOENT},
      {At("dangling.bin"), OpenResult::kCannotOpen, ENOENT},
      {At("folder.bin"), OpenResult::kNotRegular, 0},
      {fifo.Path(), OpenResult::kNotRegular, 0},
      {At("fifo-link.bin"), OpenResult::kNotRegular, 0},
      {"/dev/zero", OpenResult::kNotRegular, 0},
      {"/dev/null", OpenResult::kNotRegular, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    RegularFile file;
    // Cleared so that an ENOENT seen afterwards comes from this Open and not from an earlier call.
    errno = 0;
    EXPECT_EQ(file.Open(c.path.c_str()), c.result);
    if (c.result == OpenResult::kCannotOpen) {
      EXPECT_EQ(errno, c.error);
    }
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Descriptor(), -1);
    EXPECT_FALSE(IsReadableRegularFile(c.path.c_str()));
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing.bin"));  // nothing is created
  EXPECT_FALSE(std::filesystem::exists(folder_ / "gone.bin"));
  RegularFile none;
  EXPECT_EQ(none.Open(nullptr), OpenResult::kCannotOpen);
}

TEST_F(RegularFileTest, OpeningAgainClosesTheFirstFile) {
  RegularFile file;
  ASSERT_EQ(file.Open(At("data.bin").c_str()), OpenResult::kOpened);
  // The number is kept because the object forgets it; fcntl on a closed descriptor returns -1. The
  // second Open fails, yet the first file is closed all the same.
  const int first = file.Descriptor();
  EXPECT_EQ(file.Open(At("folder.bin").c_str()), OpenResult::kNotRegular);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(fcntl(first, F_GETFD), -1);  // closed
  char byte = 0;
  EXPECT_EQ(file.Read(&byte, 1), 0u);
  // Reading with no file open returns 0 as the end of a file does, and only Failed tells the two
  // apart.
  EXPECT_TRUE(file.Failed());
}

// What a name is changed to between the opener's check of its kind and its
// open: the check sees the regular file, the open what took its place.
struct Swap {
  std::string name;
  std::string replacement;  // renamed over the name; empty: the name goes
  bool done = false;
};
// The hook's signature has no room for user data, so the swap to perform is passed through this
// pointer.
Swap* pendingSwap = nullptr;

// Takes the status before swapping, so the opener is told of a regular file that is no longer
// there. The swap happens once, and only for the exact path named.
int StatThenSwap(const char* path, struct ::stat* status) {
  const int result = ::stat(path, status);
  Swap* swap = pendingSwap;
  if (swap != nullptr && !swap->done && swap->name == path) {
    // The name is removed first because a folder cannot be renamed over a regular file.
    std::filesystem::remove(swap->name);
    if (!swap->replacement.empty()) {
      std::filesystem::rename(swap->replacement, swap->name);
    }
    swap->done = true;
  }
  return result;
}

// Counts the entries of /proc/self/fd. Listing the folder takes a descriptor too, but it is in
// both counts that are compared, so it cancels out.
size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

TEST_F(RegularFileTest, ARegularFileReplacedBetweenTheCheckAndTheOpenIsRefused) {
  const test::FifoInPlace fifo(At("fifo.bin"));
  ASSERT_TRUE(fifo.Made());
  std::filesystem::create_symlink("/dev/zero", folder_ / "zero.bin");
  struct Case {
    const char* name;
    std::string replacement;
    OpenResult result;
  };
  const Case cases[] = {
      {"by a FIFO", fifo.Path(), OpenResult::kNotRegular},
      {"by a link to a device", At("zero.bin"), OpenResult::kNotRegular},
      {"by a folder", At("folder.bin"), OpenResult::kNotRegular},
      {"by nothing", "", OpenResult::kCannotOpen},
  };
  platform::file::SetStatBeforeOpen(&StatThenSwap);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = At("swapped.bin");
    std::ofstream(name, std::ios::binary) << "0123456789";
    Swap swap{name, c.replacement};
    pendingSwap = &swap;
    const size_t descriptors = OpenDescriptors();
    RegularFile file;
    EXPECT_EQ(file.Open(name.c_str()), c.result);
    // Shows that the hook ran; without it the result would say nothing about the gap between check
    // and open.
    EXPECT_TRUE(swap.done);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(OpenDescriptors(), descriptors) << "the descriptor opened is closed again";
    // The swap is a local of this round, so the pointer must not outlive it.
    pendingSwap = nullptr;
    std::filesystem::remove(name);
  }
  platform::file::SetStatBeforeOpen(nullptr);
}

}  // namespace

}  // namespace grindo
