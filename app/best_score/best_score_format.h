#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace grindo {

// The best score kept between runs (--keep-record) as text: a version line
// and the score, the same wherever it is kept.
//
//   grindo-molax record 1
//   12345
//
// Read with a UTF-8 byte-order mark at its start skipped and with CR LF line
// ends taken as LF (a file edited on another system); written with neither.

inline constexpr std::size_t kBestScoreMaxBytes = 4096;
inline constexpr int kBestScoreVersion = 1;

// The text that keeps score.
std::string BestScoreText(std::uint32_t score);

// What is wrong with a kept text longer than kBestScoreMaxBytes, said the
// same wherever it is kept.
std::string BestScoreTooLargeProblem();

// Reads the score out of text. False, with what is wrong in `problem` ("the
// score is negative"), when the text is no record of this version or its
// score is not a whole number from 0 to the largest score the game holds.
// The text is never quoted in `problem`: it may hold anything.
bool ParseBestScoreText(std::string_view text, std::uint32_t& score, std::string& problem);

}  // namespace grindo
