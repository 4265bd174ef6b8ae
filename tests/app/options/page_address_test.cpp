/*
 * Checks how the parameters of the page's address are sorted: into command line arguments, into
 * lines telling what was ignored, or into one error. ReadPageAddress does the sorting; its
 * arguments then go to ReadStartupOptions with the page's own defaults, which is how the kept best
 * score is tested. The last test holds the usage text and the address reader together through the
 * option table, so an option known to one side alone fails here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options/option_table.h"
#include "app/options/page_address.h"
#include "app/options/page_usage_text.h"
#include "app/options/startup_options.h"

namespace grindo {

namespace {

// One address and what ReadPageAddress makes of it. An argument starting with '?' is one
// parameter; the '--record=' one passes through as it is.
struct AddressCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> commandLine;  // when there is no error
  std::vector<std::string> ignored;
  // Empty for an accepted address. The error quotes the parameter as the address writes it,
  // '?music-volume=500' and not '--music-volume'.
  std::string error = "";
};

// An ignored name is told once, in the form it first had: the desktop row gives six parameters but
// five lines, as ?scale=99 follows ?scale=3. An ignored option's value is not checked, so 99 is no
// error there, while 500 for the page's own music-volume is.
const AddressCase kAddressCases[] = {
    {"the page's own arguments pass first-come",
     {"--record=/session.script", "?mute"},
     {"--record=/session.script", "--mute"},
     {}},
    {"values in the command line's form",
     {"?music-volume=50", "?play=demos/a.script"},
     {"--music-volume=50", "--play=demos/a.script"},
     {}},
    {"a form's empty switch value", {"?mute="}, {"--mute"}, {}},
    {"tracking parameters are ignored, the game starts",
     {"?utm_source=newsletter", "?fbclid=IwAR0x", "?mute"},
     {"--mute"},
     {"?utm_source=newsletter ignored: the page has no such option",
      "?fbclid=IwAR0x ignored: the page has no such option"}},
    {"the desktop's options are ignored, even a bad value of one",
     {"?window", "?scale=3", "?fullscreen", "?low-power", "?data=/x", "?scale=99"},
     {},
     {"?window ignored: an option of the desktop game only",
      "?scale=3 ignored: an option of the desktop game only",
      "?fullscreen ignored: an option of the desktop game only",
      "?low-power ignored: an option of the desktop game only",
      "?data=/x ignored: an option of the desktop game only"}},
    {"each ignored name is told once",
     {"?utm_source=a", "?utm_source=b", "?bogus", "?bogus"},
     {},
     {"?utm_source=a ignored: the page has no such option",
      "?bogus ignored: the page has no such option"}},
    {"an empty name and a dashed one are no options",
     {"?=x", "?--mute"},
     {},
     {"?=x ignored: the page has no such option", "?--mute ignored: the page has no such option"}},
    {"a control character is written as \\xNN",
     {"?a\nb=1"},
     {},
     {"?a\\x0ab=1 ignored: the page has no such option"}},
    {"a number out of range, in the address's words",
     {"?mute", "?music-volume=500"},
     {},
     {},
     "?music-volume=500: '500' is not a whole number from 0 to 100"},
    {"a number that is no number",
     {"?effects-volume=loud"},
     {},
     {},
     "?effects-volume=loud: 'loud' is not a whole number from 0 to 100"},
    {"a value missing",
     {"?music-volume"},
     {},
     {},
     "?music-volume: the option needs a value (?music-volume=N)"},
    {"an empty text", {"?play="}, {}, {}, "?play=: the value is empty"},
    {"a switch with a value", {"?mute=1"}, {}, {}, "?mute=1: the option takes no value"},
    {"help and version are the page's", {"?help", "?version"}, {"--help", "--version"}, {}},
    {"the score's switches are the page's",
     {"?keep-record", "?no-keep-record"},
     {"--keep-record", "--no-keep-record"},
     {}},
};

TEST(PageAddressTest, ParametersBecomeTheCommandLineOrAreIgnoredOrRefused) {
  for (const AddressCase& c : kAddressCases) {
    SCOPED_TRACE(c.name);
    const PageCommandLine line = ReadPageAddress(c.arguments);
    EXPECT_EQ(line.error, c.error);
    if (c.error.empty()) {
      EXPECT_EQ(line.arguments, c.commandLine);
    }
    // Compared after an error too; the error rows expect no ignored lines.
    EXPECT_EQ(line.ignored, c.ignored);
  }
}

// What the page's program then starts with: the best score kept unless
// the address says not; the desktop's default is unchanged.
TEST(PageAddressTest, ThePageKeepsTheBestScoreUnlessToldNot) {
  const struct {
    std::vector<std::string> address;
    bool keepRecord;
  } cases[] = {{{}, true},
               {{"?utm_source=x"}, true},
               {{"?no-keep-record"}, false},
               {{"?no-keep-record", "?keep-record"}, true},
               {{"?keep-record", "?no-keep-record"}, false}};
  for (const auto& c : cases) {
    const PageCommandLine line = ReadPageAddress(c.address);
    // PageDefaults() is where keepRecord starts as true; the address's switches are applied over
    // it, the last one winning.
    const StartupOptions page =
        ReadStartupOptions(kPageUsage, line.arguments, nullptr, nullptr, nullptr, PageDefaults());
    EXPECT_EQ(page.exitCode, kStartTheGame);
    EXPECT_EQ(page.options.keepRecord, c.keepRecord) << ::testing::PrintToString(c.address);
  }
  // The same usage without PageDefaults(): the kept score comes from the defaults handed in, not
  // from the page's usage.
  EXPECT_FALSE(ReadStartupOptions(kPageUsage, {}, nullptr, nullptr).options.keepRecord);
}

// Every page option of the usage is one the address takes, and no desktop
// option is in it.
TEST(PageAddressTest, TheUsageListsExactlyTheOptionsTheAddressTakes) {
  const std::string usage = PageUsageText("", "");
  for (const OptionEntry& entry : kOptionTable) {
    const std::string written = std::string("  ?") + entry.name;
    // The character after the name keeps a short name from matching a longer one, as fullscreen
    // would match fullscreen-toggle.
    const bool listed = usage.find(written + " ") != std::string::npos ||
                        usage.find(written + "=") != std::string::npos;
    std::string parameter = "?";
    parameter += entry.name;
    if (entry.value != OptionValue::Switch) {
      // 1 suits numbers and texts alike: it lies in 1 to 16 and in 0 to 100, and it is not empty.
      parameter += "=1";
    }
    const PageCommandLine line = ReadPageAddress({parameter});
    EXPECT_EQ(listed, line.ignored.empty()) << entry.name;
  }
  EXPECT_NE(usage.find("unless the address says ?no-keep-record"), std::string::npos);
}

}  // namespace

}  // namespace grindo
