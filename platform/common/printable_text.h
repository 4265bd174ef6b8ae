#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace grindo {

// Text from outside (an argument, a file, the environment) as a message may
// show it on a terminal: every control character (C0, DEL and the C1 range
// written in UTF-8) and every byte that is not part of valid UTF-8 is written
// as \xNN, so that nothing but the message's own line breaks and no escape
// sequence reaches the terminal. Everything else stays as it is.
namespace platform {

namespace printable_detail {

// The length of the valid UTF-8 sequence at text[at] that is not a control
// character, or 0.
inline std::size_t PrintableSequence(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  if (lead >= 0x20 && lead < 0x7F) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;  // the second byte's range: no overlong form, no surrogate
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    if (lead == 0xC2) {
      low = 0xA0;  // U+0080 to U+009F are the C1 controls
    }
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (at + length > text.size() || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) {
      return 0;
    }
  }
  return length;
}

}  // namespace printable_detail

inline std::string PrintableText(std::string_view text) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = printable_detail::PrintableSequence(text, at);
    if (length > 0) {
      shown.append(text.substr(at, length));
      at += length;
      continue;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    shown += "\\x";
    shown += kDigits[byte >> 4];
    shown += kDigits[byte & 0xF];
    ++at;
  }
  return shown;
}

}  // namespace platform

}  // namespace grindo
