// Any text must decode into a script within the inflate bound or be refused
// with one line, never crash; a decoded script encodes and decodes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "demo/share_link.h"

using namespace grindo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view link(reinterpret_cast<const char*>(data), size);
  std::string script;
  std::string problem;
  if (!DecodeShareLink(link, script, problem)) {
    if (problem.empty() || problem.find('\n') != std::string::npos || !script.empty()) {
      std::abort();
    }
    return 0;
  }
  if (script.size() > kMaxSharedScriptBytes || !problem.empty()) {
    std::abort();
  }
  std::string fragment;
  std::string again;
  if (EncodeShareFragment(script, fragment, problem) &&
      (!DecodeShareLink(fragment, again, problem) || again != script)) {
    std::abort();
  }
  return 0;
}
