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

inline constexpr std::size_t kKeptRecordMaxBytes = 4096;
inline constexpr int kKeptRecordVersion = 1;

// Where the native game keeps it: $XDG_STATE_HOME/grindo-molax/record when
// XDG_STATE_HOME is an absolute path, otherwise
// $HOME/.local/state/grindo-molax/record when HOME is one (a relative or
// empty value counts as unset, as for the settings file); an empty text when
// neither is. Either value may be null (unset).
std::string KeptRecordPath(const char* xdgStateHome, const char* home);

// The text that keeps score.
std::string KeptRecordText(std::uint32_t score);

// What is wrong with a kept text longer than kKeptRecordMaxBytes, said the
// same wherever it is kept.
std::string KeptRecordTooLargeProblem();

// Reads the score out of text. False, with what is wrong in `problem` ("the
// score is negative"), when the text is no record of this version or its
// score is not a whole number from 0 to the largest score the game holds.
// The text is never quoted in `problem`: it may hold anything.
bool ParseKeptRecordText(std::string_view text, std::uint32_t& score, std::string& problem);

}  // namespace grindo
