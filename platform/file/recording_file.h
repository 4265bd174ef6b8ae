#pragma once

#include <string>

namespace grindo {

// The file a recording is written into before it has the recording's name,
// and how it gets that name. Where the file system allows, the file has no
// name at all (O_TMPFILE) until it is linked in place, so that no kill can
// leave it behind; elsewhere it is NAME.tmp-PID-N beside NAME, and a later
// recording to NAME removes those whose process has ended.
struct RecordingFile {
  int fd = -1;
  // The file's name while it has one other than the recording's; empty
  // while it has none.
  std::string temporaryName;
};

// Makes the file beside path, open for writing. False with errno set when
// the folder takes no new file.
bool CreateRecordingFile(const std::string& path, RecordingFile& file);

// Where the file can be read before it has a name of its own.
std::string ReadablePath(const RecordingFile& file);

// Puts the file in place of path (a file there is replaced). When that
// fails the file keeps a name of its own that no later start removes
// (NAME.kept-PID-N), which takenName then holds; a line on standard error
// says so. False with errno set when the file could get no name at all.
bool NameRecordingFile(RecordingFile& file, const std::string& path, std::string& takenName);

// Closes the file; one that never got the recording's name goes away.
void DiscardRecordingFile(RecordingFile& file);

// Removes the temporary files of earlier recordings to path whose process
// has ended: only regular files of this user named NAME.tmp-PID-N beside it.
void RemoveStaleRecordingFiles(const std::string& path);

}  // namespace grindo
