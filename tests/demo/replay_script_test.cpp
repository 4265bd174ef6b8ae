/*
 * Tests the reader of replay scripts on two paths: ParseReplayScript takes a whole text from
 * memory, while ReplayScriptFile checks a file in Open and then hands out its frames through
 * NextFrame. The first tables fix which frames a text gives, which line and character an error
 * names, and how long a line may be. The file tests write scripts into a scratch folder and, where
 * Open succeeds, may drain them with RunFrames to compare the frames or their count.
 */
#include "demo/replay_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scratch_folder.h"

namespace grindo {

namespace {

// Every frame of the file, in order; the problem of the run, if any.
std::vector<std::string> RunFrames(ReplayScriptFile& file, std::string& problem) {
  std::vector<std::string> frames;
  std::string messages;
  // NextFrame gives false both at the end of the script and on a problem, so callers look at
  // problem afterwards to tell the two apart.
  while (file.NextFrame(messages, problem)) {
    frames.push_back(messages);
  }
  return frames;
}

TEST(ReplayScript, ParsesFramesCommentsAndWhitespace) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> frames;
  };
  // A newline ends a line and does not open another, so "S\nL\n" has two frames and an empty text
  // none. A carriage return that ends a line is dropped even with no newline behind it:
  // "S\r\n.\r\nL\r" gives "S", "" and "L".
  const Case cases[] = {
      {"empty text", "", {}},
      {"one empty line", "\n", {""}},
      {"no final newline", ".\nR", {"", "R"}},
      {"final newline starts no frame", "S\nL\n", {"S", "L"}},
      {"full stops are no message", "..R.\n", {"R"}},
      {"messages in order", "SxRLUD\n", {"SxRLUD"}},
      {"spaces ignored", " R  L \n", {"RL"}},
      {"CRLF line ends", "S\r\n.\r\nL\r", {"S", "", "L"}},
      {"a byte-order mark at the start skipped", "\xEF\xBB\xBFS\n.\n", {"S", ""}},
      {"a byte-order mark before a comment", "\xEF\xBB\xBF# title\nS\n", {"S"}},
      {"a comment holds anything", "# a\tb\rc\n.\n", {""}},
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
    std::string text;
    int line;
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
      {".\nR\tL\n", 2, '\t', "0x09"},
      {"S\n\tR\n", 2, '\t', "0x09"},
      {".\n.\nR\rL\n", 3, '\r', "0x0d"},
      {"R\r\r\n", 1, '\r', "0x0d"},
      {"\r.\n", 1, '\r', "0x0d"},
      {"L\v\n", 1, '\v', "0x0b"},
      {".\n\xEF\xBB\xBF.\n", 2, 0xef, "0xef"},  // a byte-order mark only at the start
  };
  for (const Case& c : cases) {
    ReplayScript script;
    ReplayScriptError error;
    EXPECT_FALSE(ParseReplayScript(c.text, script, error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.character, c.character);
    // Good lines ahead of the bad one, such as the three before 'l', must not stay behind in the
    // script.
    EXPECT_TRUE(script.frameMessages.empty());
    const std::string message = DescribeReplayScriptError("demo.script", error);
    EXPECT_NE(message.find("demo.script:" + std::to_string(c.line) + ": "), std::string::npos)
        << message;
    EXPECT_NE(message.find(c.shown), std::string::npos) << message;
  }
}

TEST(ReplayScript, RefusesALineLongerThanTheBoundWithItsNumber) {
  const std::string longest(kMaxReplayLineChars, 'L');
  const std::string tooLong = longest + ".";
  struct Case {
    const char* name;
    std::string text;
    long long badLine;  // 0: parses
  };
  // The bound counts the characters before the newline, spaces and the hash included.
  // append(longest, 1) copies from index 1 on, so the hash and the remaining letters make exactly
  // kMaxReplayLineChars.
  const Case cases[] = {
      {"a frame line at the bound", ".\n" + longest + "\n", 0},
      {"a comment at the bound", std::string("#").append(longest, 1) + "\n.\n", 0},
      {"a frame line past the bound", ".\n.\n" + tooLong + "\n", 3},
      {"a comment past the bound", "\n#" + longest + "\n", 2},
      {"spaces count", std::string(kMaxReplayLineChars + 1, ' '), 1},
      {"the last line, without its newline", "S\n" + tooLong, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayScript script;
    ReplayScriptError error;
    const bool parsed = ParseReplayScript(c.text, script, error);
    ASSERT_EQ(parsed, c.badLine == 0);
    if (!parsed) {
      EXPECT_EQ(error.line, c.badLine);
      EXPECT_TRUE(error.tooLong);
      EXPECT_EQ(DescribeReplayScriptError("demo.script", error),
                "demo.script:" + std::to_string(c.badLine) + ": line longer than 4096 characters");
    }
  }
}

TEST(ReplayScript, AFileReadsInPiecesAsTheWholeTextParses) {
  // Lines of every length from 0 to 40, well past one read of the file, so
  // that lines straddle the pieces it is read in.
  std::string text = "# a comment first\n";
  // The cycles of 41 lengths, 8 characters and 7 line ends share no factor, so all combinations
  // come round within 41 * 8 * 7 = 2296 lines, and 300000 bytes hold more lines than that.
  for (int i = 0; text.size() < 300000; ++i) {
    text +=
        std::string(static_cast<std::size_t>(i % 41), "LRUD.Sx "[i % 8]) + (i % 7 ? "\n" : "\r\n");
  }
  text += "R";  // no final newline
  ReplayScript whole;
  ReplayScriptError error;
  ASSERT_TRUE(ParseReplayScript(text, whole, error));

  ScratchFolder folder;
  ReplayScriptFile file;
  std::string problem;
  ASSERT_TRUE(file.Open(folder.Write("long.script", text).c_str(), problem)) << problem;
  EXPECT_EQ(RunFrames(file, problem), whole.frameMessages);
  EXPECT_EQ(problem, "");
}

TEST(ReplayScript, AFileIsCheckedWholeBeforeItsFirstFrame) {
  ScratchFolder folder;
  const std::string path = folder.Write("late.script", std::string(100000, '\n') + "S\nq\n");
  ReplayScriptFile file;
  std::string problem;
  EXPECT_FALSE(file.Open(path.c_str(), problem));
  EXPECT_EQ(problem,
            path + ":100002: bad character 'q' (a frame line holds only L R U D S x . and spaces)");
}

TEST(ReplayScript, AFileChangedAfterItsCheckEndsTheRunWithAProblem) {
  ScratchFolder folder;
  const std::string path = folder.Write("changing.script", "S\nL\nL\nL\n");
  struct Case {
    const char* name;
    std::string text;
    std::size_t frames;  // delivered before the problem
  } const cases[] = {
      {"shorter", "S\n", 1},
      {"longer", "S\nL\nL\nL\nR\n", 4},
      {"a bad line", "S\nL\nQ\n", 2},
  };
  // NextFrame must see the file as it is now, not as Open found it: rewritten to "S\nL\nQ\n", it
  // still delivers "S" and "L" and then stops at the bad line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left its own text in the file, so the four-frame script is put back before
    // Open checks it.
    folder.Write("changing.script", "S\nL\nL\nL\n");
    ReplayScriptFile file;
    std::string problem;
    ASSERT_TRUE(file.Open(path.c_str(), problem));
    folder.Write("changing.script", c.text);  // the same file, rewritten in place
    EXPECT_EQ(RunFrames(file, problem).size(), c.frames);
    EXPECT_EQ(problem, "script '" + path + "' changed while it was replayed");
  }
}

TEST(ReplayScript, OnlyARegularFileIsAScript) {
  ScratchFolder folder;
  const std::string fifo = folder.Path("fifo.script");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string script = folder.Write("real.script", "S\n");
  const std::string linked = folder.Path("link.script");
  ASSERT_EQ(symlink(script.c_str(), linked.c_str()), 0);
  const std::string linkToFifo = folder.Path("fifo-link.script");
  ASSERT_EQ(symlink(fifo.c_str(), linkToFifo.c_str()), 0);
  // Symbolic links are followed and the kind of file at their end decides: the link to the script
  // opens, the link to the pipe does not. /dev/zero has no end, so a check that read it through
  // would not finish.
  struct Case {
    std::string path;
    std::string problem;  // empty: opens
  } const cases[] = {
      {linked, ""},
      {fifo, "script '" + fifo + "' is not a regular file"},  // no writer: must not wait for one
      {linkToFifo, "script '" + linkToFifo + "' is not a regular file"},
      {folder.Path(""), "script '" + folder.Path("") + "' is not a regular file"},
      {"/dev/zero", "script '/dev/zero' is not a regular file"},
      {folder.Path("none.script"),
       "cannot read script '" + folder.Path("none.script") + "': No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ReplayScriptFile file;
    std::string problem;
    EXPECT_EQ(file.Open(c.path.c_str(), problem), c.problem.empty());
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace

}  // namespace grindo
