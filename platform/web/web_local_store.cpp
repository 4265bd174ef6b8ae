#include <string>
#include <vector>

#include "platform/local_store.h"
#include "platform/web/web_page.h"

namespace grindo {

namespace platform {

namespace {

constexpr int kProblemCapacity = 256;

}  // namespace

LocalTextRead ReadLocalText(const char* name, std::size_t maxBytes, std::string& text,
                            std::string& problem) {
  text.clear();
  // One byte more than allowed for the ending zero, so that a text of
  // exactly maxBytes is copied.
  std::vector<char> buffer(maxBytes + 1);
  char why[kProblemCapacity] = {};
  const int length = grindo_page_read_local(name, buffer.data(), static_cast<int>(buffer.size()),
                                            why, kProblemCapacity);
  if (length == -1) {
    return LocalTextRead::kMissing;
  }
  if (length < 0) {
    problem = why;
    return LocalTextRead::kFailed;
  }
  if (static_cast<std::size_t>(length) > maxBytes) {
    return LocalTextRead::kTooLarge;
  }
  text.assign(buffer.data(), static_cast<std::size_t>(length));
  return LocalTextRead::kRead;
}

bool ReplaceLocalText(const char* name, std::string_view text, std::string& problem) {
  char why[kProblemCapacity] = {};
  const std::string ended(text);  // the page reads up to the ending zero
  if (grindo_page_replace_local(name, ended.c_str(), why, kProblemCapacity) == 1) {
    return true;
  }
  problem = why;
  return false;
}

}  // namespace platform

}  // namespace grindo
