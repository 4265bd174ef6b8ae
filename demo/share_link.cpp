/*
 * Turns a replay script into link text and back. Going out, the script is compressed by zlib,
 * written in base64url and put behind the key and version; coming in, the same steps run in
 * reverse, each checked before the next one starts. Both directions keep size limits: script bytes
 * and finished length when encoding, link length and inflated bytes when decoding. Failures leave
 * through Refuse with a message in problem, and a refused decode leaves the script empty.
 */
#include "demo/share_link.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <utility>

namespace grindo {

namespace {

constexpr std::string_view kKey = "replay=";
constexpr char kVersionEnd = '.';
// Room left for the page's own address when a fragment is made.
constexpr std::size_t kAddressRoom = 2048;
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Three bytes become four characters; a rest of one or two bytes becomes two or three, without
// padding. The single byte 0xff makes the group 0xff0000, whose top two sets of six bits are 63
// and 48, written "_w".
std::string Base64UrlEncode(const unsigned char* bytes, std::size_t size) {
  std::string out;
  out.reserve((size * 4 + 2) / 3);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) {
      out += kAlphabet[(group >> shift) & 63];
    }
  }
  const std::size_t rest = size - i;
  if (rest > 0) {
    std::uint32_t group = bytes[i] << 16;
    if (rest == 2) {
      group |= bytes[i + 1] << 8;
    }
    for (std::size_t k = 0; k <= rest; ++k) {
      out += kAlphabet[(group >> (18 - 6 * k)) & 63];
    }
  }
  return out;
}

// The inverse of kAlphabet, written out as ranges, so the two must change together. Gives 0 to 63,
// or -1 for any other character, '=' included.
int Base64UrlValue(char c) {
  if (c >= 'A' && c <= 'Z') {
    return c - 'A';
  }
  if (c >= 'a' && c <= 'z') {
    return c - 'a' + 26;
  }
  if (c >= '0' && c <= '9') {
    return c - '0' + 52;
  }
  if (c == '-') {
    return 62;
  }
  return c == '_' ? 63 : -1;
}

// False for a character outside the alphabet or a length no encoding has
// (one character past a whole group). Bits left over in the last character
// are ignored, as browsers' decoders do.
bool Base64UrlDecode(std::string_view text, std::string& bytes) {
  if (text.size() % 4 == 1) {
    return false;
  }
  bytes.clear();
  bytes.reserve(text.size() * 3 / 4);
  // Only the lowest count bits are still to be written; older ones move up and out of the 32 bits,
  // and the 0xff mask hides those that remain. "_w" brings 12 bits: the first eight give 0xff, the
  // last four are dropped.
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const int value = Base64UrlValue(c);
    if (value < 0) {
      return false;
    }
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xff);
    }
  }
  return true;
}

enum class InflateResult { kDone, kDamaged, kTooLarge };

// Inflates a whole zlib stream through a fixed buffer, stopping as soon as
// the output would pass the bound; trailing bytes after the stream are damage.
InflateResult Inflate(const std::string& compressed, std::string& out) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    return InflateResult::kDamaged;
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::array<unsigned char, 16384> chunk;
  out.clear();
  InflateResult result = InflateResult::kDamaged;
  for (;;) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = chunk.size() - stream.avail_out;
    // Tested before the append, so out never holds more than the bound, and at most one chunk is
    // inflated past it.
    if (out.size() + produced > kMaxSharedScriptBytes) {
      result = InflateResult::kTooLarge;
      break;
    }
    out.append(reinterpret_cast<const char*>(chunk.data()), produced);
    if (status == Z_STREAM_END) {
      result = stream.avail_in == 0 ? InflateResult::kDone : InflateResult::kDamaged;
      break;
    }
    // No progress with all input used up: the stream is cut short.
    if (status != Z_OK || (produced == 0 && stream.avail_in == 0)) {
      break;
    }
  }
  inflateEnd(&stream);
  // A stream that fails late has already put bytes into out; they are dropped, so the caller gets
  // the whole script or nothing.
  if (result != InflateResult::kDone) {
    out.clear();
  }
  return result;
}

// The text after '#' of a link, or the text itself when it has none.
std::string_view FragmentOf(std::string_view link) {
  const std::size_t hash = link.find('#');
  return hash == std::string_view::npos ? link : link.substr(hash + 1);
}

bool Refuse(std::string& problem, std::string text) {
  problem = std::move(text);
  return false;
}

}  // namespace

bool EncodeShareFragment(std::string_view script, std::string& fragment, std::string& problem) {
  if (script.size() > kMaxSharedScriptBytes) {
    return Refuse(problem, "the recording is too large to share as a link");
  }
  // compressBound gives the worst case for this input, so the buffer is large enough. compress2
  // then sets size to the length really written, which is why the encoding below takes size and
  // not compressed.size().
  uLongf size = compressBound(static_cast<uLong>(script.size()));
  std::string compressed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                reinterpret_cast<const Bytef*>(script.data()), static_cast<uLong>(script.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return Refuse(problem, "the recording could not be compressed");
  }
  std::string text =
      std::string(kKey) + std::to_string(kShareLinkVersion) + kVersionEnd +
      Base64UrlEncode(reinterpret_cast<const unsigned char*>(compressed.data()), size);
  // Key and version count too: the text may have at most 65536 - 2048 = 63488 characters, so with
  // '#' and an address of up to 2047 characters DecodeShareLink still takes the link.
  if (text.size() + kAddressRoom > kMaxShareLinkChars) {
    return Refuse(problem, "the recording is too long to share as a link");
  }
  fragment = std::move(text);
  return true;
}

bool DecodeShareLink(std::string_view link, std::string& script, std::string& problem) {
  script.clear();
  // Comes before any decoding, so the compressed data is never more than 49152 bytes and fits the
  // uInt that Inflate casts its size to.
  if (link.size() > kMaxShareLinkChars) {
    return Refuse(problem, "the shared game's link is too long (" + std::to_string(link.size()) +
                               " characters; at most " + std::to_string(kMaxShareLinkChars) + ")");
  }
  const std::string_view fragment = FragmentOf(link);
  if (!fragment.starts_with(kKey)) {
    return Refuse(problem, "not a shared game's link (no #replay= in it)");
  }
  const std::string_view body = fragment.substr(kKey.size());
  const std::size_t dot = body.find(kVersionEnd);
  const std::string_view version = body.substr(0, dot);
  // Without a dot, version is the whole body, so the dot is tested first. The limit of nine digits
  // keeps the version repeated in the message below short.
  const bool versionIsNumber = dot != std::string_view::npos && !version.empty() &&
                               version.size() <= 9 &&
                               version.find_first_not_of("0123456789") == std::string_view::npos;
  if (!versionIsNumber) {
    return Refuse(problem, "the shared game's link is damaged (no format version)");
  }
  // Compared as text, so "01" is refused as another version.
  if (version != std::to_string(kShareLinkVersion)) {
    return Refuse(problem, "the shared game's link has format version " + std::string(version) +
                               "; this version of the game reads version " +
                               std::to_string(kShareLinkVersion));
  }
  std::string compressed;
  if (!Base64UrlDecode(body.substr(dot + 1), compressed)) {
    return Refuse(problem, "the shared game's link is damaged (not base64url)");
  }
  switch (Inflate(compressed, script)) {
    case InflateResult::kDone:
      return true;
    case InflateResult::kTooLarge:
      return Refuse(problem, "the shared game's link inflates beyond " +
                                 std::to_string(kMaxSharedScriptBytes) + " bytes");
    case InflateResult::kDamaged:
      break;
  }
  return Refuse(problem, "the shared game's link is damaged (its data does not inflate)");
}

}  // namespace grindo
