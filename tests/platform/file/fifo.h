#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

namespace grindo {

namespace test {

// A FIFO at path in place of whatever was there, for as long as this lives.
// Opening it the ordinary way waits for a writer for ever; so that such a
// fault fails its test instead of hanging the run, the test process ends by
// SIGALRM if it is still here after 30 seconds.
class FifoInPlace {
 public:
  explicit FifoInPlace(std::string path) : path_(std::move(path)) {
    std::remove(path_.c_str());
    made_ = mkfifo(path_.c_str(), 0600) == 0;
    alarm(30);
  }
  ~FifoInPlace() {
    alarm(0);
    std::remove(path_.c_str());
  }
  FifoInPlace(const FifoInPlace&) = delete;
  FifoInPlace& operator=(const FifoInPlace&) = delete;

  bool Made() const { return made_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool made_ = false;
};

}  // namespace test

}  // namespace grindo
