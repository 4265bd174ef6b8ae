/*
 * Keeps named texts in one map that lasts as long as the process. Reads and replacements first ask
 * RecordCall, which logs them and says whether to refuse. The test controls go straight to the
 * same map, so they are neither logged nor refused.
 */
#include "platform/headless/headless_local_store.h"

#include <map>

#include "platform/headless/faults.h"
#include "platform/local_store.h"

namespace grindo {

namespace platform {

namespace {

constexpr const char* kRefused = "refused by the test";

std::map<std::string, std::string, std::less<>>& Texts() {
  static std::map<std::string, std::string, std::less<>> texts;
  return texts;
}

}  // namespace

// `text` is cleared first, so it is empty unless kRead is returned; `problem` is written only on a
// refusal, not for a missing or too large text.
LocalTextRead ReadLocalText(const char* name, std::size_t maxBytes, std::string& text,
                            std::string& problem) {
  text.clear();
  if (headless::RecordCall("ReadLocalText")) {
    problem = kRefused;
    return LocalTextRead::kFailed;
  }
  const auto found = Texts().find(std::string_view(name));
  if (found == Texts().end()) {
    return LocalTextRead::kMissing;
  }
  // The limit is inclusive: with maxBytes 4, four bytes are read and five give kTooLarge.
  if (found->second.size() > maxBytes) {
    return LocalTextRead::kTooLarge;
  }
  text = found->second;
  return LocalTextRead::kRead;
}

bool ReplaceLocalText(const char* name, std::string_view text, std::string& problem) {
  if (headless::RecordCall("ReplaceLocalText")) {
    problem = kRefused;
    return false;
  }
  Texts().insert_or_assign(std::string(name), std::string(text));
  return true;
}

namespace headless {

void SetLocalText(std::string_view name, std::string_view text) {
  Texts().insert_or_assign(std::string(name), std::string(text));
}

std::optional<std::string> LocalText(std::string_view name) {
  const auto found = Texts().find(name);
  if (found == Texts().end()) {
    return std::nullopt;
  }
  return found->second;
}

void ClearLocalTexts() {
  Texts().clear();
}

}  // namespace headless

}  // namespace platform

}  // namespace grindo
