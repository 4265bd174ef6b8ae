#include "app/demo/demo_player.h"

#include <cstdio>
#include <utility>

#include "app/demo/script_keys.h"
#include "demo/script_source.h"
#include "platform/common/printable_text.h"

namespace grindo {

platform::Message MessageOfScriptLetter(char letter, platform::WindowHandle window) {
  platform::Message message;
  message.window = window;
  message.lParam = 1;  // a first press, repeat count 1
  for (const ScriptKey& named : kScriptKeys) {
    if (letter == named.letter) {
      message.id = platform::MessageId::KeyDown;
      message.wParam = named.key;
      return message;
    }
  }
  message.id = platform::MessageId::KeyUp;  // 'x': a key-up of no key
  message.wParam = 0;
  return message;
}

DemoPlayer::DemoPlayer() = default;

DemoPlayer::~DemoPlayer() = default;

bool DemoPlayer::Open(const std::string& path, std::string& problem) {
  script_ = std::make_unique<ScriptSource>();
  if (!script_->OpenFile(path.c_str(), problem)) {
    script_.reset();
    return false;
  }
  ReadAhead();
  return true;
}

bool DemoPlayer::OpenText(std::string text, const std::string& name, std::string& problem) {
  script_ = std::make_unique<ScriptSource>();
  if (!script_->OpenText(std::move(text), name, problem)) {
    script_.reset();
    return false;
  }
  ReadAhead();
  return true;
}

// One frame is read ahead, so that the script has ended as soon as its last
// frame's messages are given: the keyboard's messages before the next frame
// are heard.
void DemoPlayer::ReadAhead() {
  std::string problem;
  if (script_->NextFrame(next_, problem)) {
    return;
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "grindo-molax: %s; the keyboard plays on\n",
                 platform::PrintableText(problem).c_str());
  }
  script_.reset();
}

bool DemoPlayer::NextFrame(std::string& messages) {
  if (script_ == nullptr) {
    return false;
  }
  messages.swap(next_);
  ReadAhead();
  return true;
}

void DemoPlayer::Close() {
  script_.reset();
}

bool DemoPlayer::Admits(const platform::Message& message) {
  switch (message.id) {
    case platform::MessageId::Quit:
    case platform::MessageId::Close:
    case platform::MessageId::Destroy:
      return true;
    case platform::MessageId::KeyDown:
      return message.wParam == platform::kKeyEscape;
    default:
      return false;
  }
}

}  // namespace grindo
