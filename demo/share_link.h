#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace grindo {

// A replay script shared as a link: the page's address with the fragment
//   #replay=1.DATA
// where 1 is the link format's version and DATA the script compressed in the
// zlib format (what a browser's CompressionStream('deflate') writes), then
// written in base64url without padding. A fragment never reaches the server
// that serves the page.

inline constexpr int kShareLinkVersion = 1;

// The longest link or fragment taken, in characters: about an hour of play,
// and well within what browsers and chat programs carry.
inline constexpr std::size_t kMaxShareLinkChars = 65536;

// The most a link may inflate to. Compressed play is small, but a stream of
// idle frames compresses a thousandfold: this bound keeps a crafted link from
// taking more memory than a long game's script (2 bytes a frame: over nine
// hours of play).
inline constexpr std::size_t kMaxSharedScriptBytes = 4 * 1024 * 1024;

// Whether a text given for a script is a shared game's link rather than a
// file's name: it holds "#replay=", or starts with "replay=".
inline bool IsShareLink(std::string_view text) {
  return text.find("#replay=") != std::string_view::npos || text.starts_with("replay=");
}

// "replay=1.DATA" for the script, or false with problem set when the script
// is larger than kMaxSharedScriptBytes or its link would be longer than
// kMaxShareLinkChars less room for the page's address.
bool EncodeShareFragment(std::string_view script, std::string& fragment, std::string& problem);

// Takes a whole link ("https://host/page/#replay=1.DATA"), a fragment
// ("#replay=1.DATA") or its text after '#'. True with the script; or false
// with problem set to one line: not a shared game, damaged, another version,
// too long, or inflating beyond kMaxSharedScriptBytes. The memory it takes
// is bounded by the two limits whatever the input.
bool DecodeShareLink(std::string_view link, std::string& script, std::string& problem);

}  // namespace grindo
