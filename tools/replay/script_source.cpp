/*
 * Gives the replay loop one frame at a time from either a script file or a decoded link. One of
 * the open methods must succeed before NextFrame, which picks the source by whether text_reader_
 * exists.
 */
#include "tools/replay/script_source.h"

#include "demo/share_link.h"

namespace grindo {

namespace {

constexpr const char* kLinkName = "shared link";

}  // namespace

bool ScriptSource::OpenFile(const char* path, std::string& problem) {
  return file_.Open(path, problem);
}

bool ScriptSource::OpenLink(const char* link, std::string& problem) {
  if (!DecodeShareLink(link, text_, problem)) {
    return false;
  }
  // Only the verdict counts here; the parsed frames are dropped and read again from text_.
  ReplayScript script;
  ReplayScriptError error;
  if (!ParseReplayScript(text_, script, error)) {
    problem = DescribeReplayScriptError(kLinkName, error);
    return false;
  }
  text_reader_ = std::make_unique<ReplayScriptReader>(text_);
  return true;
}

bool ScriptSource::NextFrame(std::string& messages, std::string& problem) {
  if (text_reader_ == nullptr) {
    return file_.NextFrame(messages, problem);
  }
  problem.clear();
  ReplayScriptError error;
  // The text was checked whole when opened and cannot change since.
  return text_reader_->Next(messages, error) == ReplayScriptReader::Result::kFrame;
}

}  // namespace grindo
