/*
 * Tests how a replay script becomes the "replay=1." fragment of a link and comes back: the script
 * is compressed as a zlib stream and written in base64url without padding. Decoded, Refusal and
 * Fragment wrap the two calls and check their result, so the tests deal only in texts and problem
 * messages. RawLink builds a fragment independently of the encoder, for scripts beyond what the
 * encoder accepts.
 */
#include "demo/share_link.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace grindo {

namespace {

// The helpers that return a string use EXPECT, because gtest's fatal ASSERT macros need a function
// returning void.
std::string Decoded(std::string_view link) {
  std::string script;
  std::string problem;
  EXPECT_TRUE(DecodeShareLink(link, script, problem)) << problem;
  return script;
}

std::string Refusal(std::string_view link) {
  // The output starts out filled, so the check below proves that a refused link clears it.
  std::string script = "left over";
  std::string problem;
  EXPECT_FALSE(DecodeShareLink(link, script, problem));
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
  return problem;
}

std::string Fragment(std::string_view script) {
  std::string fragment;
  std::string problem;
  EXPECT_TRUE(EncodeShareFragment(script, fragment, problem)) << problem;
  return fragment;
}

// A zlib stream of the text made here, so that links our encoder refuses to
// make can still be offered to the decoder.
std::string RawLink(std::string_view text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string compressed(size, '\0');
  EXPECT_EQ(
      compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 9),
      Z_OK);
  // compress2 has put the real length into size; without this cut the spare zero bytes of the
  // worst-case buffer would be encoded too.
  compressed.resize(size);
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string data;
  unsigned bits = 0;
  int count = 0;
  for (unsigned char byte : compressed) {
    bits = (bits << 8) | byte;
    count += 8;
    // Six bits leave at a time, the oldest first: the byte 0x78 gives 30, which is 'e', and keeps
    // two bits for the next byte. Bits already written stay above count, where the mask of 63
    // hides them.
    while (count >= 6) {
      count -= 6;
      data += kAlphabet[(bits >> count) & 63];
    }
  }
  if (count > 0) {
    // The two or four bits left over move to the top of a last character, with zeros below them.
    data += kAlphabet[(bits << (6 - count)) & 63];
  }
  return "replay=1." + data;
}

TEST(ShareLinkTest, RoundTripsScriptsAndEveryByteInEveryBase64Tail) {
  std::vector<std::string> scripts = {"", ".\n", "# a game\n.\nS\nR\n.\nx\n"};
  std::string bytes;
  for (int i = 0; i < 256; ++i) {
    bytes += static_cast<char>(i);
  }
  // Short scripts of different sizes vary the compressed length, and that length modulo 3 decides
  // how many characters the last base64 group has.
  for (std::size_t size = 0; size < 6; ++size) {
    scripts.push_back(bytes.substr(250 - size, size));
  }
  scripts.push_back(bytes);
  scripts.push_back(std::string(100000, '.') + "\n");
  for (const std::string& script : scripts) {
    const std::string fragment = Fragment(script);
    EXPECT_TRUE(fragment.starts_with("replay=1."));
    // The search starts behind "replay=", whose own equals sign is allowed.
    EXPECT_EQ(fragment.find_first_of("+/=", std::string("replay=").size()), std::string::npos);
    EXPECT_EQ(Decoded(fragment), script);
    EXPECT_EQ(Decoded("#" + fragment), script);
    EXPECT_EQ(Decoded("https://example.org/grindo/index.html?mute&play=x#" + fragment), script);
  }
}

// What Chromium's (and Node's) CompressionStream('deflate') wrote for a short
// script, in base64url: the page's links must read here.
TEST(ShareLinkTest, ReadsWhatTheBrowserWrites) {
  EXPECT_EQ(Decoded("#replay=1.eJxTVijOSCxKTeHS4wrmCuLS46rgAgAyKwRw"), "# shared\n.\nS\nR\n.\nx\n");
}

TEST(ShareLinkTest, RefusesOtherFormatVersionsNamingBoth) {
  const std::string data = Fragment(".\nS\n").substr(std::string("replay=1.").size());
  EXPECT_EQ(Refusal("#replay=2." + data),
            "the shared game's link has format version 2; this version of the game reads "
            "version 1");
  EXPECT_NE(Refusal("#replay=0." + data).find("version 0"), std::string::npos);
  // Ten starts with the digit 1, so a reader that compared just the first digit would take it for
  // version 1.
  EXPECT_NE(Refusal("#replay=10." + data).find("version 10"), std::string::npos);
}

TEST(ShareLinkTest, RefusesDamagedLinks) {
  const std::string good = Fragment("# a game\n.\nS\nR\nR\nR\n.\nx\nL\n.\n");
  const std::string data = good.substr(std::string("replay=1.").size());
  std::string flipped = good;
  // A zlib stream ends in a four-byte checksum, and the third character from the end lies within
  // it, so the change shows when the sum is compared. Choosing between 'A' and 'B' guarantees that
  // the character differs.
  flipped[good.size() - 3] = flipped[good.size() - 3] == 'A' ? 'B' : 'A';
  const struct {
    const char* name;
    std::string link;
    const char* problem;
  } cases[] = {
      {"no replay key", "https://example.org/#play=1." + data, "not a shared game's link"},
      {"nothing", "", "not a shared game's link"},
      {"no version", "#replay=" + data, "no format version"},
      {"empty version", "#replay=." + data, "no format version"},
      {"letters for a version", "#replay=v1." + data, "no format version"},
      {"padding", good + "==", "not base64url"},
      {"standard base64", "#replay=1.+" + data.substr(1), "not base64url"},
      {"a space", "#replay=1. " + data, "not base64url"},
      {"a lone last character", "#replay=1.AAAAA", "not base64url"},
      {"cut short", good.substr(0, good.size() - 4), "does not inflate"},
      {"a character changed", flipped, "does not inflate"},
      {"bytes after the stream", good + "AAAA", "does not inflate"},
      {"no data", "#replay=1.", "does not inflate"},
      {"not zlib", "#replay=1.SGVsbG8gd29ybGQ", "does not inflate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem = Refusal(c.link);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

TEST(ShareLinkTest, InflatesUpToItsBoundAndNoFurther) {
  const std::string atBound(kMaxSharedScriptBytes, '.');
  EXPECT_EQ(Decoded(RawLink(atBound)).size(), kMaxSharedScriptBytes);
  // A thousandfold stream: a link of a few kilobytes that would inflate to
  // 16 MiB is refused when it passes the bound, not when it ends.
  const std::string bomb = RawLink(std::string(16 * 1024 * 1024, '.'));
  // At deflate's best of about 1030 to 1, 16 MiB shrink to some 16 kB or 22000 characters. That is
  // within the bound on a link's length, so the refusal has to come from the inflated size.
  EXPECT_LT(bomb.size(), 100000u);
  EXPECT_EQ(Refusal(bomb), "the shared game's link inflates beyond 4194304 bytes");
  std::string fragment;
  std::string problem;
  EXPECT_FALSE(EncodeShareFragment(atBound + ".", fragment, problem));
  EXPECT_EQ(problem, "the recording is too large to share as a link");
}

TEST(ShareLinkTest, RefusesLinksLongerThanItsBound) {
  const std::string prefix = "https://example.org/#replay=1.";
  const std::string longest = prefix + std::string(kMaxShareLinkChars - prefix.size(), 'A');
  // This link is refused as well, since its data is no zlib stream, but at exactly the bound the
  // reason must not be its length.
  EXPECT_EQ(Refusal(longest).find("too long"), std::string::npos);
  EXPECT_EQ(Refusal(longest + "A"),
            "the shared game's link is too long (65537 characters; at most 65536)");
  // The encoder leaves room for the page's address within the same bound:
  // random frames, about 1.3 bits of a link's 6 a frame.
  std::string noise;
  std::uint32_t state = 1;
  // These 262144 frames are 524288 bytes, well below the script bound, so only the link's length
  // can be at fault. The fixed starting state gives the same noise on each run.
  for (std::size_t i = 0; i < 4 * kMaxShareLinkChars; ++i) {
    state = state * 1664525u + 1013904223u;
    noise += "LRUDSx"[(state >> 24) % 6];
    noise += '\n';
  }
  std::string fragment;
  std::string problem;
  EXPECT_FALSE(EncodeShareFragment(noise, fragment, problem));
  EXPECT_EQ(problem, "the recording is too long to share as a link");
}

}  // namespace

}  // namespace grindo
