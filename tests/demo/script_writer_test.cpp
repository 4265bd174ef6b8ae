/*
 * Tests the writing side of replay scripts, for the most part by reading its output back with
 * ParseReplayScript, so that writer and reader agree on line length and characters.
 * ScriptFrameLine gathers one frame's messages through Add; FinishInto appends them to a text as
 * one line and empties the object for the next frame. Where a flood has to be shortened, EffectOf
 * boils both message lists down to a space count and a last arrow for comparison.
 */
#include "demo/script_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/replay_script.h"

namespace grindo {

namespace {

// What a frame's messages leave behind: how often the space bar was pressed
// and the arrow flag the last message holds ('.' for none).
struct Effect {
  long long spaces = 0;
  char arrow = '.';
};

Effect EffectOf(const std::string& messages) {
  Effect effect;
  for (char message : messages) {
    effect.spaces += message == 'S' ? 1 : 0;
    // Each message replaces the arrow, so 'S' and 'x' clear it: "LS" ends with one space and '.'.
    effect.arrow = std::string("LRUD").find(message) != std::string::npos ? message : '.';
  }
  return effect;
}

TEST(ScriptFrameLine, AShortLineKeepsEveryMessageInOrder) {
  ScriptFrameLine line;
  std::string out;
  // A frame without messages is written as a full stop, which the reader drops again.
  line.FinishInto(out);
  for (char message : std::string("SxLLRx")) {
    line.Add(message);
  }
  line.FinishInto(out);
  EXPECT_EQ(out, ".\nSxLLRx\n");
  EXPECT_TRUE(line.Messages().empty());
}

// A flood of messages before one frame still gives a line the reader takes,
// with the same effect on the game (of thousands of spaces, thousands kept).
TEST(ScriptFrameLine, AFloodIsFoldedIntoALineOfTheSameEffect) {
  const std::size_t kLimit = kMaxReplayLineChars;
  struct Case {
    const char* name;
    std::string messages;
  };
  const std::string tenThousandX(10000, 'x');
  std::string mixed;
  for (int i = 0; i < 3000; ++i) {
    mixed += "LxS";
  }
  // The mixed case has 9001 messages but only 3000 spaces, which fit into one line, so all of
  // those must survive the folding.
  const Case cases[] = {
      {"other messages, then an arrow", tenThousandX + "U"},
      {"an arrow, then other messages", "D" + tenThousandX},
      {"exactly a full line", std::string(kLimit, 'R')},
      {"arrows, releases and spaces", mixed + "R"},
      {"more spaces than a line holds", std::string(9000, 'S') + "L"},
      {"spaces last", std::string(5000, 'L') + std::string(5000, 'S')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptFrameLine line;
    for (char message : c.messages) {
      line.Add(message);
    }
    std::string out;
    line.FinishInto(out);
    ReplayScript script;
    ReplayScriptError error;
    ASSERT_TRUE(ParseReplayScript(out, script, error)) << "bad line " << error.line;
    ASSERT_EQ(script.frameMessages.size(), 1u);
    EXPECT_LE(script.frameMessages[0].size(), kLimit);
    const Effect wanted = EffectOf(c.messages);
    const Effect got = EffectOf(script.frameMessages[0]);
    EXPECT_EQ(got.arrow, wanted.arrow);
    // Two places of the line may go to something other than spaces: with a limit of 4096, 9000
    // spaces may shrink to 4094, and the arrow must still come last.
    if (wanted.spaces < static_cast<long long>(kLimit) - 2) {
      EXPECT_EQ(got.spaces, wanted.spaces);
    } else {
      EXPECT_GE(got.spaces, static_cast<long long>(kLimit) - 2);
    }
  }
}

TEST(ScriptComment, StaysOneCommentLineWhateverItsText) {
  struct Case {
    const char* name;
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"plain text", "--play /tmp/a b.script", "# --play /tmp/a b.script\n"},
      {"line ends and other control characters", "a\nL\rR\x7f\tU", "# a?L?R??U\n"},
      {"bytes beyond ASCII kept", "M\xc3\xbcller", "# M\xc3\xbcller\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    AppendScriptComment(out, c.text);
    EXPECT_EQ(out, c.written);
  }
  std::string out;
  AppendScriptComment(out, std::string(10000, 'L'));
  // The shortened comment fills the line bound exactly, its three dots included; the one character
  // more is the newline.
  EXPECT_EQ(out.size(), kMaxReplayLineChars + 1);
  EXPECT_TRUE(out.ends_with("...\n"));
  ReplayScript script;
  ReplayScriptError error;
  EXPECT_TRUE(ParseReplayScript(out + "# \n", script, error)) << "bad line " << error.line;
  EXPECT_TRUE(script.frameMessages.empty());
}

}  // namespace

}  // namespace grindo
