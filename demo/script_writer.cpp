#include "demo/script_writer.h"

#include <algorithm>

#include "demo/replay_script.h"
#include "demo/script_letters.h"

namespace grindo {

namespace {

constexpr std::string_view kCut = "...";

bool IsArrow(char message) {
  return message == kScriptLeft || message == kScriptRight || message == kScriptUp ||
         message == kScriptDown;
}

}  // namespace

void AppendScriptComment(std::string& out, std::string_view text) {
  constexpr std::size_t kRoom = kMaxReplayLineChars - 2;  // after "# "
  const bool cut = text.size() > kRoom;
  if (cut) {
    text = text.substr(0, kRoom - kCut.size());
  }
  out += "# ";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  if (cut) {
    out += kCut;
  }
  out += '\n';
}

void ScriptFrameLine::Add(char message) {
  if (messages_.size() == kMaxReplayLineChars) {
    Fold();
  }
  messages_.push_back(message);
}

// Each key-down sets the four arrow flags from its own key and every other
// message clears them, so only the last message decides them; a space bar
// also starts a game and restarts the music, however many came before.
void ScriptFrameLine::Fold() {
  const char last = messages_.back();
  const auto spaces =
      static_cast<std::size_t>(std::count(messages_.begin(), messages_.end(), kScriptSpace));
  messages_.assign(std::min(spaces, kMaxReplayLineChars - 2), kScriptSpace);
  if (IsArrow(last)) {
    messages_.push_back(last);
  } else if (messages_.empty()) {
    messages_.push_back(kScriptOther);
  }
}

void ScriptFrameLine::FinishInto(std::string& out) {
  if (messages_.empty()) {
    out += '.';
  } else {
    out += messages_;
  }
  out += '\n';
  messages_.clear();
}

}  // namespace grindo
