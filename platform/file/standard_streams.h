#pragma once

namespace grindo {

namespace platform::file {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// the first files the program opens afterwards (a recording, the X
// connection) never take a standard stream's number and receive what a
// library writes to standard error. Called first thing in main, before
// anything else opens a file. Without /dev/null a stream stays closed:
// there is nothing better to open in its place.
void OpenClosedStandardStreams();

}  // namespace platform::file

}  // namespace grindo
