#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace grindo {

// Opening the files the program reads. A name may stand for a FIFO, a device
// or a folder: opening such a thing the ordinary way can wait for ever (a FIFO
// waits for a writer) or never reach an end (/dev/zero). Every file the game
// and its tools read is opened here, and only a regular file is read.
namespace platform::file {

enum class OpenResult {
  kOpened,
  kCannotOpen,  // missing or unreadable; errno says why
  kNotRegular,  // a FIFO, a device, a folder or a socket, after symbolic links
};

// A regular file open for reading; closed when this goes.
class RegularFile {
 public:
  RegularFile() = default;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  // Opens path for reading without ever waiting, following symbolic links.
  // Anything but a regular file is refused at once, before it is opened, and
  // nothing is created. A file open before is closed first.
  OpenResult Open(const char* path);
  // Opens `name` in the folder open as folderFd, as Open does but never
  // following a symbolic link there: a link is kNotRegular.
  OpenResult OpenIn(int folderFd, const char* name);
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  // The open descriptor (-1 when closed); it stays this object's.
  int Descriptor() const { return fd_; }
  // The file's length when it was opened.
  std::uint64_t Size() const { return size_; }

  // Reads up to count bytes from the current position and gives the number
  // read: fewer only at the end of the file or on a read error (then Failed).
  std::size_t Read(void* buffer, std::size_t count);
  // Appends the rest of the file to text, but stops once text holds more
  // than limit bytes, so that a file too long for a reader shows as such
  // without being read whole. Stops as well on a read error (then Failed).
  void ReadRest(std::string& text, std::size_t limit);
  bool Failed() const { return failed_; }

 private:
  OpenResult OpenChecked(int folderFd, const char* path, int noFollow);

  int fd_ = -1;
  std::uint64_t size_ = 0;
  bool failed_ = false;
};

// The check of a name's kind before it is opened is this call, ::stat unless a
// test sets another (null sets ::stat back): so that a test can change what
// the name stands for between the check and the open, and see the open
// descriptor checked again.
using StatCall = int (*)(const char* path, struct ::stat* status);
void SetStatBeforeOpen(StatCall call);

// True when path names a regular file (after symbolic links) that opens for
// reading; checked as Open does, without waiting, and closed again.
bool IsReadableRegularFile(const char* path);

}  // namespace platform::file

}  // namespace grindo
