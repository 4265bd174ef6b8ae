/*
 * Compares the header that RecordingHeader makes for several sets of options with the expected
 * comment lines. The first line is cut off because its date changes; the legend and the options
 * after it must match to the last character.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/demo/demo_session.h"
#include "app/options/options.h"
#include "demo/script_writer.h"

namespace grindo {

namespace {

// The recording's header after its first line (the version and the date):
// the letters' legend and the options in force, as the command line writes
// them.
std::string AfterFirstLine(const std::string& header) {
  // Without a newline, find gives npos and adding 1 wraps to 0, so the whole header would be
  // compared and the test would fail.
  return header.substr(header.find('\n') + 1);
}

// Builds the expected text with the script writer's own function, so the tests fix the words and
// leave the comment layout to the writer.
std::string Comments(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) {
    AppendScriptComment(text, line);
  }
  return text;
}

TEST(RecordingHeaderTest, TheLegendAndTheOptionsInForce) {
  struct Case {
    const char* name;
    Options inForce;
    std::string options;  // the header's lines after the legend
  };
  // The volumes and the data folder are written even at their defaults. The scale, the switches
  // and the played file appear only when set.
  const Case cases[] = {
      {"the defaults", Options{},
       Comments({"options: --fullscreen --music-volume 100 --effects-volume 100", "--data ."})},
      {"a window of what fits", Options{.screenMode = ScreenMode::Window},
       Comments({"options: --window --music-volume 100 --effects-volume 100", "--data ."})},
      {"every option",
       Options{.dataDir = "/d",
               .screenMode = ScreenMode::Window,
               .scale = 3,
               .musicVolume = 20,
               .effectsVolume = 0,
               .mute = true,
               .lowPower = true,
               .keepRecord = true,
               .playFile = "/p.script"},
       Comments({"options: --window --scale 3 --music-volume 20 --effects-volume 0 --mute "
                 "--low-power --keep-record",
                 "--data /d", "--play /p.script"})},
  };
  const std::string legend =
      Comments({"one line per frame: the messages before it (L R U D arrow, S space, x any "
                "other, . none); grindo-replay runs it, grindo-molax --play shows it"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AfterFirstLine(RecordingHeader(c.inForce)), legend + c.options);
  }
}

}  // namespace

}  // namespace grindo
