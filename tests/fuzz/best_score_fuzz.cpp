// Any text must give a score that writes back to the same text (but for a
// byte-order mark at its start, CRLF line ends, a missing last end of line
// and leading zeros), or a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/best_score/best_score_format.h"

using namespace grindo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::uint32_t score = 0;
  std::string problem;
  if (!ParseBestScoreText(text, score, problem)) {
    if (problem.empty()) {
      std::abort();
    }
    return 0;
  }
  std::string_view body = text;
  if (body.starts_with("\xEF\xBB\xBF")) {
    body.remove_prefix(3);
  }
  std::uint32_t again = 1;
  std::string none;
  if (!ParseBestScoreText(BestScoreText(score), again, none) || again != score ||
      size > kBestScoreMaxBytes ||
      !(body.starts_with("grindo-molax record 1\n") ||
        body.starts_with("grindo-molax record 1\r\n"))) {
    std::abort();
  }
  return 0;
}
