/*
 * Parses small scripts given as text and compares the outcome with what is expected. A good script
 * yields one string of message letters for each line that counts as a frame. A bad one yields the
 * line number and the character of the first fault, which DescribeReplayScriptError then turns
 * into a message for the user.
 */
#include "tools/replay/replay_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ReplayScript, ParsesFramesCommentsAndWhitespace) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> frames;
  };
  const Case cases[] = {
      {"empty text", "", {}},
      {"one empty line", "\n", {""}},
      {"no final newline", ".\nR", {"", "R"}},
      {"final newline starts no frame", "S\nL\n", {"S", "L"}},
      {"full stops are no message", "..R.\n", {"R"}},
      {"messages in order", "SxRLUD\n", {"SxRLUD"}},
      {"whitespace ignored", " R \t L\r\n", {"RL"}},
      {"comments are no frames", "# title\nS\n  # later\n.\n", {"S", ""}},
      {"empty lines are frames", "\n\n\n", {"", "", ""}},
  };
  for (const Case& c : cases) {
    ReplayScript script;
    ReplayScriptError error;
    const bool parsed = ParseReplayScript(c.text, script, error);
    ASSERT_TRUE(parsed) << c.name;
    EXPECT_EQ(script.frameMessages, c.frames) << c.name;
  }
}

TEST(ReplayScript, NamesTheLineOfTheFirstBadCharacter) {
  struct Case {
    // A std::string with an explicit length can carry the NUL of the third case; built from a
    // plain literal, it would end there.
    std::string text;
    int line;
    // Unsigned, so that the byte 0xff compares as 255 and not as -1.
    unsigned char character;
    const char* shown;
  };
  const Case cases[] = {
      {"R\nr\n", 2, 'r', "'r'"},
      {"# c\n\n.\nS X\n", 4, 'X', "'X'"},
      {std::string("..\n\0\n", 5), 2, 0, "0x00"},
      {"\xff", 1, 0xff, "0xff"},
      {"L\nR\n.\nl\nQ\n", 4, 'l', "'l'"},
      {"R#\n", 1, '#', "'#'"},  // a hash after a message starts no comment
  };
  for (const Case& c : cases) {
    ReplayScript script;
    ReplayScriptError error;
    EXPECT_FALSE(ParseReplayScript(c.text, script, error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.character, c.character);
    // Frames read before the fault are not handed out: the case ending in "l\nQ\n" has three good
    // lines first, yet the script stays empty.
    EXPECT_TRUE(script.frameMessages.empty());
    const std::string message = DescribeReplayScriptError("demo.script", error);
    EXPECT_NE(message.find("demo.script:" + std::to_string(c.line) + ": "), std::string::npos)
        << message;
    EXPECT_NE(message.find(c.shown), std::string::npos) << message;
  }
}

}  // namespace
