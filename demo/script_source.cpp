/*
 * Hands out a script's frames from a file or from a text behind one NextFrame. file_ does its own
 * checking; OpenText reads its text once to the end with a throwaway reader before keeping it.
 */
#include "demo/script_source.h"

#include <utility>

namespace grindo {

bool ScriptSource::OpenFile(const char* path, std::string& problem) {
  return file_.Open(path, problem);
}

bool ScriptSource::OpenText(std::string text, const std::string& name, std::string& problem) {
  ReplayScriptReader check(text);
  std::string messages;
  ReplayScriptError error;
  ReplayScriptReader::Result result;
  while ((result = check.Next(messages, error)) == ReplayScriptReader::Result::kFrame) {
  }
  if (result == ReplayScriptReader::Result::kBadLine) {
    problem = DescribeReplayScriptError(name, error);
    return false;
  }
  text_ = std::move(text);
  // Made only after the move: the reader must view text_, not the parameter, which ends with this
  // call.
  textReader_ = std::make_unique<ReplayScriptReader>(text_);
  return true;
}

bool ScriptSource::NextFrame(std::string& messages, std::string& problem) {
  if (textReader_ == nullptr) {
    return file_.NextFrame(messages, problem);
  }
  problem.clear();
  ReplayScriptError error;
  // The text was checked whole when opened and cannot change since.
  return textReader_->Next(messages, error) == ReplayScriptReader::Result::kFrame;
}

}  // namespace grindo
