/*
 * Tests that RegularFile opens and reads regular files, directly or through a link, and refuses
 * whatever else a name may lead to. Each test works in a temporary folder of its own, which the
 * fixture fills with a file of ten bytes, an empty file, a good and a dangling link and a folder,
 * and removes afterwards.
 */
#include "platform/file/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/fifo.h"

namespace grindo {

namespace {

using platform::file::IsReadableRegularFile;
using platform::file::OpenResult;
using platform::file::RegularFile;

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place with a unique ending, so after the call the
    // string holds the name of the folder it made.
    std::string pattern = (std::filesystem::temp_directory_path() / "grindo-file-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::ofstream(folder_ / "data.bin", std::ios::binary) << "0123456789";
    std::ofstream(folder_ / "empty.bin", std::ios::binary);
    std::filesystem::create_symlink(folder_ / "data.bin", folder_ / "link.bin");
    std::filesystem::create_symlink(folder_ / "gone.bin", folder_ / "dangling.bin");
    std::filesystem::create_directory(folder_ / "folder.bin");
  }
  // remove_all deletes links themselves and does not follow them, so a link to something outside
  // the folder leaves its target alone.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string At(const char* name) const { return (folder_ / name).string(); }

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
    // The second read asks for 12 bytes and gets the 6 that are left, which does not count as a
    // failure.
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
  // Each refusal must also leave the object closed, with descriptor -1, and IsReadableRegularFile
  // must agree with Open on the same path.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    RegularFile file;
    // A stale errno could otherwise pass for the ENOENT expected below.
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
  const int first = file.Descriptor();
  // A refused Open still gives up the file held before, so the caller cannot go on reading the old
  // one by mistake.
  EXPECT_EQ(file.Open(At("folder.bin").c_str()), OpenResult::kNotRegular);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(fcntl(first, F_GETFD), -1);  // closed
  char byte = 0;
  EXPECT_EQ(file.Read(&byte, 1), 0u);
  // Tells a read without an open file from one at the end of a file, as both return 0.
  EXPECT_TRUE(file.Failed());
}

}  // namespace

}  // namespace grindo
