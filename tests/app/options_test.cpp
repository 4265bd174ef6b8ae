/*
 * Checks how command line arguments and a settings file become the options the game starts with,
 * and what is printed when they are refused or --help or --version is asked. For each row of
 * kCases one test lays out scratch config and home folders, places the row's file, calls
 * ReadStartupOptions and compares the exit code, both output texts and the options. Marks such as
 * @FILE@ in the expected texts are filled in per row, since the scratch path is known only at run
 * time. The other tests call SettingsFilePath, UsageText and EnterDataFolder directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/game_version.h"
#include "app/option_table.h"
#include "app/options.h"
#include "app/settings_file.h"
#include "app/startup_options.h"
#include "app/usage_text.h"
#include "tests/scratch_folder.h"

namespace grindo {

namespace {

// Has to stand above kCases: both are set up before main in the order of their definitions, and
// Bad reads this text while the table is being filled.
const std::string kHint = "Try 'grindo-molax --help' for more information.\n";

// A command line fault: the line naming it and the hint.
std::string Bad(const std::string& line) {
  // kHint brings its own newline, so a fault is exactly two lines; the test compares the whole
  // text.
  return "grindo-molax: " + line + "\n" + kHint;
}

// A settings file fault: the line alone; @FILE@ stands for the file's path.
std::string BadFile(const std::string& line) {
  // The argument starts with a colon so that it joins the path: ':3: unknown setting 'foo''
  // follows it as a line number, while ': not a regular file' concerns the file as a whole and has
  // none. No hint follows, unlike in Bad.
  return "grindo-molax: @FILE@" + line + "\n";
}

// Where the settings come from: XDG_CONFIG_HOME (absolute), or HOME when
// XDG_CONFIG_HOME is empty or relative, or nowhere.
enum class Env { Xdg, EmptyXdg, RelativeXdg, NoHome };

// PlaceFile compares a row's file text with these two marks, so neither can be used as the real
// content of a settings file.
const char* const kFifo = "@FIFO@";
const char* const kFolder = "@FOLDER@";

// One start of the game: what it is given and what must come of it. Fields left out of a row keep
// the defaults below, so a plain row expects the game to start with default options and to print
// nothing.
struct Case {
  const char* name;
  // Without the program's name: the first entry is already the first option.
  std::vector<std::string> arguments;
  // The settings file's text, kFifo or kFolder; none: no file.
  std::optional<std::string> file = std::nullopt;
  // In the table 0 goes with an answer to --help or --version, and 2 with a refused command line
  // or settings file.
  int exitCode = kStartTheGame;
  std::string error = "";  // the exact standard error
  // Not compared for a row with another exit code. A value equal to the default need not be named:
  // the row with --effects-volume=100 leaves effectsVolume out.
  Options expected = {};   // when the game starts
  std::string out = "";    // the exact standard output; @USAGE@: the usage
  Env env = Env::Xdg;
};

// A file of exactly `size` bytes: one setting, then comment lines.
std::string FileOfSize(size_t size) {
  // These 10 bytes are there whatever the size asked for, so size must be at least 10 for the
  // result to be exact.
  std::string text = "scale = 3\n";
  // For 65536 bytes this adds 1023 lines of 64 bytes to the first 10, which makes 65482, and then
  // a last line of 54. Short lines keep the text clear of the limit of 1024 characters per line,
  // so that the file's size alone decides the case.
  while (text.size() < size) {
    const size_t line = std::min<size_t>(64, size - text.size());
    // The newline is counted in line, hence one '#' less. When a single byte is left, line is 1
    // and a blank line is added.
    text += std::string(line - 1, '#') + "\n";
  }
  return text;
}

// Differs from the defaults in each field it names. fullScreenToggle and keepRecord are not named
// and have rows of their own. Like kHint, it must be defined before kCases, which copies it.
const Options kEveryOption = {.dataDir = "/games/gm",
                              .screenMode = ScreenMode::Window,
                              .scale = 3,
                              .musicVolume = 40,
                              .effectsVolume = 0,
                              .mute = true,
                              .lowPower = true,
                              .recordFile = "r.script",
                              .playFile = "p.script"};

// kEveryOption as the file of the case "every setting in the file" gives it:
// each path with its line (@FILE@ stands for the file's path).
Options EverySettingFromTheFile() {
  Options options = kEveryOption;
  options.dataFrom = "@FILE@:3";
  options.recordFrom = "@FILE@:11";
  options.playFrom = "@FILE@:12";
  return options;
}

// Some rows depend on how their text is built. The rows with a control character or a NUL give
// std::string an explicit length, 11 and 17 bytes, because a plain literal would end at the NUL.
// Literals are split after \x9b where a digit follows, or the digit would be read as part of the
// escape. The longest line allowed is '#' and 1023 letters, 1024 characters with the CR left out
// of the count; one letter more is refused.
const std::vector<Case> kCases = {
    {.name = "no option, no file: the defaults", .arguments = {}},
    {.name = "every option",
     .arguments = {"--data", "/games/gm", "--window", "--scale", "3", "--music-volume", "40",
                   "--effects-volume", "0", "--mute", "--low-power", "--record", "r.script",
                   "--play", "p.script"},
     .expected = kEveryOption},
    {.name = "every option in the = form",
     .arguments = {"--data=/games/gm", "--window", "--scale=3", "--music-volume=40",
                   "--effects-volume=0", "--mute", "--low-power", "--record=r.script",
                   "--play=p.script"},
     .expected = kEveryOption},
    {.name = "every setting in the file, comments, blanks, spaces, tabs and CRLF",
     .arguments = {},
     .file = "# my settings\n\n  data = /games/gm  \nwindow=true\r\n\tscale\t=\t3\n"
             "music-volume = 40\neffects-volume = 0\nmute = yes\nlow-power = 1\n"
             "   # indented comment\nrecord = r.script\nplay = p.script",
     .expected = EverySettingFromTheFile()},
    {.name = "a byte-order mark before the first line",
     .arguments = {},
     .file = "\xEF\xBB\xBFscale = 2\nplay = p.script\n",
     .expected = {.scale = 2, .playFile = "p.script", .playFrom = "@FILE@:2"}},
    {.name = "a byte-order mark alone",
     .arguments = {"--mute"},
     .file = "\xEF\xBB\xBF",
     .expected = {.mute = true}},
    {.name = "a byte-order mark after the start is part of its line",
     .arguments = {},
     .file = "mute = true\n\xEF\xBB\xBFscale = 2\n",
     .exitCode = 2,
     .error = BadFile(":2: unknown setting '\xEF\xBB\xBFscale'")},
    {.name = "a path on the command line wins over the file's, and its line with it",
     .arguments = {"--data", "/b"},
     .file = "data = /a\nrecord = r.script\n",
     .expected = {.dataDir = "/b", .recordFile = "r.script", .recordFrom = "@FILE@:2"}},
    {.name = "the limits of the numbers",
     .arguments = {"--scale", "16", "--music-volume", "0", "--effects-volume=100"},
     .expected = {.scale = 16, .musicVolume = 0}},
    {.name = "the last of a repeated option wins",
     .arguments = {"--window", "--scale", "2", "--fullscreen", "--scale=5", "--data", "a", "--data",
                   "b"},
     .expected = {.dataDir = "b", .scale = 5}},
    {.name = "the last of a repeated setting wins",
     .arguments = {},
     .file = "scale = 2\nscale = 4\nfullscreen = false\n",
     .expected = {.screenMode = ScreenMode::Window, .scale = 4}},
    {.name = "switches off in the file",
     .arguments = {},
     .file = "mute = true\nmute = no\nlow-power = 0\nwindow = false\n",
     .expected = {}},
    {.name = "the fullscreen toggle switched off in the file",
     .arguments = {},
     .file = "fullscreen-toggle = false\n",
     .expected = {.fullScreenToggle = false}},
    {.name = "--fullscreen-toggle wins over the file",
     .arguments = {"--fullscreen-toggle"},
     .file = "fullscreen-toggle = no\n",
     .expected = {}},
    {.name = "the command line wins over the file",
     .arguments = {"--fullscreen", "--scale", "4"},
     .file = "window = true\nscale = 2\nmusic-volume = 40\n",
     .expected = {.scale = 4, .musicVolume = 40}},
    {.name = "keep-record in the file, turned off on the command line",
     .arguments = {"--no-keep-record"},
     .file = "keep-record = true\n",
     .expected = {}},
    {.name = "keep-record = false in the file, turned on on the command line",
     .arguments = {"--keep-record"},
     .file = "keep-record = false\n",
     .expected = {.keepRecord = true}},
    {.name = "keep-record in the file alone",
     .arguments = {},
     .file = "keep-record = yes\n",
     .expected = {.keepRecord = true}},
    {.name = "the last of --keep-record and --no-keep-record wins",
     .arguments = {"--keep-record", "--no-keep-record", "--keep-record"},
     .expected = {.keepRecord = true}},
    {.name = "--keep-record takes no value",
     .arguments = {"--keep-record=yes"},
     .exitCode = 2,
     .error = Bad("--keep-record takes no value")},
    {.name = "no-keep-record is for the command line only",
     .arguments = {},
     .file = "no-keep-record = true\n",
     .exitCode = 2,
     .error = BadFile(":1: 'no-keep-record' can only be given on the command line")},
    {.name = "a value that looks like an option is a value",
     .arguments = {"--record", "--window"},
     .expected = {.recordFile = "--window"}},
    {.name = "-- ends the options",
     .arguments = {"--window", "--"},
     .expected = {.screenMode = ScreenMode::Window}},
    {.name = "a value may hold =",
     .arguments = {"--data=a=b"},
     .file = "play = x=y\n",
     .expected = {.dataDir = "a=b", .playFile = "x=y", .playFrom = "@FILE@:1"}},
    {.name = "--help", .arguments = {"--help"}, .exitCode = 0, .out = "@USAGE@"},
    {.name = "--help answers before a later fault",
     .arguments = {"--window", "--help", "--bogus"},
     .exitCode = 0,
     .out = "@USAGE@"},
    {.name = "--version",
     .arguments = {"--version"},
     .exitCode = 0,
     .out = std::string("grindo-molax ") + GameVersion() + "\n"},
    {.name = "--version does not read the file",
     .arguments = {"--version"},
     .file = "foo = 1\n",
     .exitCode = 0,
     .out = std::string("grindo-molax ") + GameVersion() + "\n"},
    {.name = "an unknown option",
     .arguments = {"--foo"},
     .exitCode = 2,
     .error = Bad("unknown option '--foo'")},
    {.name = "an unknown option with a value",
     .arguments = {"--foo=1"},
     .exitCode = 2,
     .error = Bad("unknown option '--foo=1'")},
    {.name = "a fault before --help",
     .arguments = {"--bogus", "--help"},
     .exitCode = 2,
     .error = Bad("unknown option '--bogus'")},
    {.name = "a short option",
     .arguments = {"-h"},
     .exitCode = 2,
     .error = Bad("unknown option '-h'")},
    {.name = "an abbreviation",
     .arguments = {"--win"},
     .exitCode = 2,
     .error = Bad("unknown option '--win'")},
    {.name = "a missing value",
     .arguments = {"--window", "--scale"},
     .exitCode = 2,
     .error = Bad("--scale needs a value")},
    {.name = "a value for a switch",
     .arguments = {"--mute=yes"},
     .exitCode = 2,
     .error = Bad("--mute takes no value")},
    {.name = "a value for --help",
     .arguments = {"--help="},
     .exitCode = 2,
     .error = Bad("--help takes no value")},
    {.name = "scale 0",
     .arguments = {"--scale", "0"},
     .exitCode = 2,
     .error = Bad("--scale: '0' is not a whole number from 1 to 16")},
    {.name = "scale 17",
     .arguments = {"--scale=17"},
     .exitCode = 2,
     .error = Bad("--scale: '17' is not a whole number from 1 to 16")},
    {.name = "volume 101",
     .arguments = {"--music-volume", "101"},
     .exitCode = 2,
     .error = Bad("--music-volume: '101' is not a whole number from 0 to 100")},
    {.name = "volume -1",
     .arguments = {"--effects-volume", "-1"},
     .exitCode = 2,
     .error = Bad("--effects-volume: '-1' is not a whole number from 0 to 100")},
    {.name = "a number with a tail",
     .arguments = {"--music-volume=1x"},
     .exitCode = 2,
     .error = Bad("--music-volume: '1x' is not a whole number from 0 to 100")},
    {.name = "an empty number",
     .arguments = {"--scale="},
     .exitCode = 2,
     .error = Bad("--scale: '' is not a whole number from 1 to 16")},
    {.name = "a huge number",
     .arguments = {"--scale", "99999999999999999999"},
     .exitCode = 2,
     .error = Bad("--scale: '99999999999999999999' is not a whole number from 1 to 16")},
    {.name = "a number with a sign or a space",
     .arguments = {"--scale", "+2"},
     .exitCode = 2,
     .error = Bad("--scale: '+2' is not a whole number from 1 to 16")},
    {.name = "a number with a space",
     .arguments = {"--scale", " 2"},
     .exitCode = 2,
     .error = Bad("--scale: ' 2' is not a whole number from 1 to 16")},
    {.name = "an empty data folder",
     .arguments = {"--data="},
     .exitCode = 2,
     .error = Bad("--data: the value is empty")},
    {.name = "an empty record file",
     .arguments = {"--record", ""},
     .exitCode = 2,
     .error = Bad("--record: the value is empty")},
    {.name = "an empty play file",
     .arguments = {"--play="},
     .exitCode = 2,
     .error = Bad("--play: the value is empty")},
    {.name = "control bytes in an unknown option are shown escaped",
     .arguments = {"--\x1b[2J\n\x7f"},
     .exitCode = 2,
     .error = Bad("unknown option '--\\x1b[2J\\x0a\\x7f'")},
    {.name = "a C1 control byte, alone and in UTF-8, is shown escaped; other UTF-8 is kept",
     .arguments = {"--scale", "\x9b\xc2\x9b\xc3\xa9\xe2\x82\xac"},
     .exitCode = 2,
     .error = Bad("--scale: '\\x9b\\xc2\\x9b\xc3\xa9\xe2\x82\xac' is not a whole number "
                  "from 1 to 16")},
    {.name = "bytes that are no UTF-8 are shown escaped",
     .arguments = {"x\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xe2\x82"},
     .exitCode = 2,
     .error = Bad("unexpected argument 'x\\xc0\\xaf\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80"
                  "\\xe2\\x82'")},
    {.name = "a stray argument",
     .arguments = {"--window", "game"},
     .exitCode = 2,
     .error = Bad("unexpected argument 'game'")},
    {.name = "a lone dash",
     .arguments = {"-"},
     .exitCode = 2,
     .error = Bad("unexpected argument '-'")},
    {.name = "an option after --",
     .arguments = {"--", "--window"},
     .exitCode = 2,
     .error = Bad("unexpected argument '--window'")},
    {.name = "a command line fault comes before a file fault",
     .arguments = {"--scale", "0"},
     .file = "foo = 1\n",
     .exitCode = 2,
     .error = Bad("--scale: '0' is not a whole number from 1 to 16")},
    {.name = "a line without =",
     .arguments = {},
     .file = "scale 2\n",
     .exitCode = 2,
     .error = BadFile(":1: expected 'name = value'")},
    {.name = "a line without a name",
     .arguments = {},
     .file = "\n = 2\n",
     .exitCode = 2,
     .error = BadFile(":2: expected 'name = value'")},
    {.name = "an unknown setting",
     .arguments = {"--window"},
     .file = "scale = 2\n# a comment\nfoo = 1\n",
     .exitCode = 2,
     .error = BadFile(":3: unknown setting 'foo'")},
    {.name = "a dashed name in the file",
     .arguments = {},
     .file = "--scale = 2",
     .exitCode = 2,
     .error = BadFile(":1: unknown setting '--scale'")},
    {.name = "a bad switch value",
     .arguments = {},
     .file = "window = maybe\n",
     .exitCode = 2,
     .error = BadFile(":1: window: 'maybe' is not true or false")},
    {.name = "a switch without a value",
     .arguments = {},
     .file = "mute =\n",
     .exitCode = 2,
     .error = BadFile(":1: mute: '' is not true or false")},
    {.name = "a '#' after a value is part of the value: comments are whole lines",
     .arguments = {},
     .file = "mute = true # quiet\n",
     .exitCode = 2,
     .error = BadFile(":1: mute: 'true # quiet' is not true or false")},
    {.name = "switch values are lower case",
     .arguments = {},
     .file = "mute = True\n",
     .exitCode = 2,
     .error = BadFile(":1: mute: 'True' is not true or false")},
    {.name = "a C1 control in UTF-8 from the file is shown escaped",
     .arguments = {},
     .file = "scale = \xc2\x9b"
             "1\n",
     .exitCode = 2,
     .error = BadFile(":1: scale: '\\xc2\\x9b"
                      "1' is not a whole number from 1 to 16")},
    {.name = "a bad number in the file",
     .arguments = {},
     .file = "music-volume = 101\n",
     .exitCode = 2,
     .error = BadFile(":1: music-volume: '101' is not a whole number from 0 to 100")},
    {.name = "an empty text in the file",
     .arguments = {},
     .file = "data =   \n",
     .exitCode = 2,
     .error = BadFile(":1: data: the value is empty")},
    {.name = "help in the file",
     .arguments = {},
     .file = "help = true\n",
     .exitCode = 2,
     .error = BadFile(":1: 'help' can only be given on the command line")},
    {.name = "version in the file",
     .arguments = {},
     .file = "version = true\n",
     .exitCode = 2,
     .error = BadFile(":1: 'version' can only be given on the command line")},
    {.name = "a control character",
     .arguments = {},
     .file = std::string("scale = 2\x01\n", 11),
     .exitCode = 2,
     .error = BadFile(":1: the line holds a control character")},
    {.name = "a NUL byte",
     .arguments = {},
     .file = std::string("# ok\nscale = \0 2\n", 17),
     .exitCode = 2,
     .error = BadFile(":2: the line holds a control character")},
    {.name = "a line of the longest length, CRLF",
     .arguments = {},
     .file = "#" + std::string(1023, 'x') + "\r\nmute = true\n",
     .expected = {.mute = true}},
    {.name = "a line too long",
     .arguments = {},
     .file = "#" + std::string(1024, 'x') + "\n",
     .exitCode = 2,
     .error = BadFile(":1: the line is longer than 1024 characters")},
    {.name = "a file of the largest size",
     .arguments = {},
     .file = FileOfSize(kSettingsFileMaxBytes),
     .expected = {.scale = 3}},
    {.name = "a file too large",
     .arguments = {},
     .file = FileOfSize(kSettingsFileMaxBytes + 1),
     .exitCode = 2,
     .error = BadFile(": larger than 65536 bytes")},
    {.name = "a FIFO in the file's place",
     .arguments = {},
     .file = kFifo,
     .exitCode = 2,
     .error = BadFile(": not a regular file")},
    {.name = "a folder in the file's place",
     .arguments = {},
     .file = kFolder,
     .exitCode = 2,
     .error = BadFile(": not a regular file")},
    {.name = "an empty file", .arguments = {"--mute"}, .file = "", .expected = {.mute = true}},
    {.name = "empty XDG_CONFIG_HOME: the file under HOME",
     .arguments = {},
     .file = "scale = 2\n",
     .expected = {.scale = 2},
     .env = Env::EmptyXdg},
    {.name = "relative XDG_CONFIG_HOME: the file under HOME",
     .arguments = {},
     .file = "scale = 2\n",
     .expected = {.scale = 2},
     .env = Env::RelativeXdg},
    {.name = "no HOME, no XDG_CONFIG_HOME: no file",
     .arguments = {"--mute"},
     .file = "foo = 1\n",
     .expected = {.mute = true},
     .env = Env::NoHome},
};

// Puts the option fields on one line for the failure message, switches as 0 or 1. A field missing
// here would leave a mismatch in it invisible: the two printed lines would look the same.
std::string Describe(const Options& o) {
  return "data='" + o.dataDir + "' window=" + std::to_string(o.screenMode == ScreenMode::Window) +
         " scale=" + std::to_string(o.scale) + " toggle=" + std::to_string(o.fullScreenToggle) +
         " music=" + std::to_string(o.musicVolume) + " effects=" + std::to_string(o.effectsVolume) +
         " mute=" + std::to_string(o.mute) + " lowPower=" + std::to_string(o.lowPower) +
         " keepRecord=" + std::to_string(o.keepRecord) + " record='" + o.recordFile + "' play='" +
         o.playFile + "' from '" + o.dataFrom + "' '" + o.recordFrom + "' '" + o.playFrom + "'";
}

// Returns text with each occurrence of mark exchanged for with, or unchanged where mark does not
// occur. An empty mark would be found again at every position and the loop would not end.
std::string Replaced(std::string text, const std::string& mark, const std::string& with) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.replace(at, mark.size(), with);
    // Goes on behind the inserted text, so a mark inside with is not replaced again.
    at += with.size();
  }
  return text;
}

// A scratch folder with config/ and home/ for XDG_CONFIG_HOME and HOME.
class OptionsTest : public ::testing::Test {
 protected:
  // The ASSERT lines end SetUp at the first failure, before a path that could not be found out is
  // used.
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    // Resolved of symbolic links, because the tests compare paths built from root_ with
    // current_path(), which gives the resolved folder.
    root_ = std::filesystem::canonical(scratch_.path()).string();
    char start[PATH_MAX];
    ASSERT_NE(getcwd(start, sizeof start), nullptr);
    // Kept for TearDown, and as the folder against which EnterDataFolder is expected to resolve
    // relative paths.
    start_ = start;
  }
  // The current folder belongs to the whole process. Going back here keeps a test that entered the
  // data folder from moving the next one, and leaves the scratch folder before scratch_ is
  // destroyed.
  void TearDown() override { ASSERT_EQ(chdir(start_.c_str()), 0); }

  ScratchFolder scratch_;
  std::string root_;
  std::string start_;
};

// Places the settings file (or a FIFO or folder) where `env` makes the game look.
void PlaceFile(const std::string& path, const std::string& text) {
  // mkfifo fails on a path that exists, and a folder left there could not be opened as a file.
  // Removing a path that is not there is no error.
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (text == kFifo) {
    // Nothing writes to this FIFO, so an ordinary blocking open for reading would hang the test
    // instead of reporting the fault. A failed ASSERT leaves PlaceFile alone; the calling test
    // goes on.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  } else if (text == kFolder) {
    std::filesystem::create_directory(path);
  } else {
    // Binary mode keeps CR and LF as the row gives them, and the string's length carries a NUL
    // through. The temporary stream is closed at the end of the statement, so the whole text is in
    // the file before the game reads it.
    std::ofstream(path, std::ios::binary) << text;
  }
}

// The folders are set up anew for each row, and the values of XDG_CONFIG_HOME and HOME are handed
// over as arguments, so the test changes no environment variable.
TEST_F(OptionsTest, CommandLinesAndSettingsFiles) {
  const std::string config = root_ + "/config";
  const std::string home = root_ + "/home";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Without this a row that has no file would read the one left by the row before.
    std::filesystem::remove_all(config);
    std::filesystem::remove_all(home);
    const char* xdg = config.c_str();
    const char* homeValue = home.c_str();
    std::string file = config + "/grindo-molax/grindo-molax.conf";
    if (c.env == Env::EmptyXdg) {
      xdg = "";
    } else if (c.env == Env::RelativeXdg) {
      // Relative, so it has to be passed over in favour of HOME although it is set.
      xdg = "config";
    } else if (c.env == Env::NoHome) {
      // Null stands for a variable that is not set, as opposed to the empty string of EmptyXdg.
      xdg = nullptr;
      homeValue = nullptr;
    }
    // In these cases XDG_CONFIG_HOME names no usable folder, so the file goes where HOME would
    // lead. For NoHome that place is not to be read either.
    if (c.env != Env::Xdg) {
      file = home + "/.config/grindo-molax/grindo-molax.conf";
    }
    if (c.file) {
      PlaceFile(file, *c.file);
      // NoHome puts the file in both places. Its text, 'foo = 1', is an unknown setting, so
      // reading either copy would turn the expected start into exit code 2.
      if (c.env == Env::NoHome) {
        PlaceFile(config + "/grindo-molax/grindo-molax.conf", *c.file);
      }
    }

    const StartupOptions result = ReadStartupOptions(c.arguments, xdg, homeValue);

    EXPECT_EQ(result.exitCode, c.exitCode);
    // Compared in full, so an accepted row also proves that nothing was written to the error text.
    EXPECT_EQ(result.error, Replaced(c.error, "@FILE@", file));
    // With neither variable set there is no settings file to name, and the usage is built with an
    // empty path.
    const std::string settingsPath = c.env == Env::NoHome ? "" : file;
    // Built from HOME even where XDG_CONFIG_HOME is set: that variable moves the settings file,
    // not the record.
    const std::string recordPath =
        c.env == Env::NoHome ? "" : home + "/.local/state/grindo-molax/record";
    // The usage is built for each row but takes effect where out holds @USAGE@; for the others
    // Replaced returns out as written.
    EXPECT_EQ(result.out, Replaced(c.out, "@USAGE@", UsageText(settingsPath, recordPath)));
    if (c.exitCode == kStartTheGame) {
      // A copy, since the row is constant and the path that replaces @FILE@ differs with the row's
      // env. An origin left empty stays empty, which is what a path from the command line expects.
      Options expected = c.expected;
      for (std::string* from : {&expected.dataFrom, &expected.recordFrom, &expected.playFrom}) {
        *from = Replaced(*from, "@FILE@", file);
      }
      EXPECT_EQ(result.options, expected) << Describe(result.options) << "\n" << Describe(expected);
    }
  }
}

// XDG_CONFIG_HOME is used when absolute, with the file directly under it; unset, empty and
// relative values all fall back to HOME with .config added. HOME must be absolute as well: 'x'
// with 'h' gives no path at all.
TEST(SettingsFilePathTest, XdgConfigHomeThenHome) {
  struct PathCase {
    const char* xdg;
    const char* home;
    const char* path;
  };
  const PathCase cases[] = {
      {"/x", "/h", "/x/grindo-molax/grindo-molax.conf"},
      {"/x", nullptr, "/x/grindo-molax/grindo-molax.conf"},
      {nullptr, "/h", "/h/.config/grindo-molax/grindo-molax.conf"},
      {"", "/h", "/h/.config/grindo-molax/grindo-molax.conf"},
      {"x", "/h", "/h/.config/grindo-molax/grindo-molax.conf"},
      {nullptr, nullptr, ""},
      {"", "", ""},
      {"x", "h", ""},
  };
  for (const PathCase& c : cases) {
    // A std::string must not be built from a null pointer, so an unset value is written out as a
    // word.
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(SettingsFilePath(c.xdg, c.home), c.path);
  }
}

// Fixes the layout of the usage as well as its content, since the searches include the newline and
// the indent around each entry.
TEST(UsageTest, EveryOptionOnALineOfItsOwnTheSettingsFileAndTheKeptRecord) {
  const std::string usage =
      UsageText("/h/.config/grindo-molax/grindo-molax.conf", "/s/grindo-molax/record");
  EXPECT_TRUE(usage.starts_with("Usage: grindo-molax [OPTION]...\n"));
  for (const OptionEntry& entry : kOptionTable) {
    // The newline and two spaces put the option at the start of its own line. The space after the
    // name keeps --fullscreen from being found in --fullscreen-toggle.
    EXPECT_NE(usage.find("\n  --" + std::string(entry.name) + " "), std::string::npos)
        << entry.name;
  }
  // A newline on both sides: the path stands alone on its line, with nothing added before or after
  // it.
  EXPECT_NE(usage.find("\n  /h/.config/grindo-molax/grindo-molax.conf\n"), std::string::npos);
  EXPECT_NE(usage.find("\n  /s/grindo-molax/record\n"), std::string::npos);
  // Walks the text line by line, each start one past the newline before. It relies on the text
  // ending with a newline, since find gives npos where none is left.
  for (size_t start = 0, end = 0; start < usage.size(); start = end + 1) {
    end = usage.find('\n', start);
    // The newline is not part of the width: a line may hold 80 bytes and end with the 81st.
    EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
  }
  // A HOME that is set but relative names no settings file either.
  EXPECT_NE(UsageText(SettingsFilePath("config", "home"), "")
                .find("\n  none: neither XDG_CONFIG_HOME nor HOME is an absolute path\n"),
            std::string::npos);
  // With both paths empty the record has a sentence of its own, naming XDG_STATE_HOME where the
  // settings file's names XDG_CONFIG_HOME.
  const std::string nowhere = UsageText("", "");
  EXPECT_NE(nowhere.find("none: neither XDG_STATE_HOME nor HOME is an absolute path"),
            std::string::npos);
}

// The order matters because a relative path means another file once the current folder has
// changed: r.script would then lie in the data folder and not where the game was started.
TEST_F(OptionsTest, TheDataFolderIsEnteredAfterThePathsAreMadeAbsolute) {
  std::filesystem::create_directory(root_ + "/data");
  // One relative and one absolute path, to show that the first is completed and the second left as
  // it is.
  Options given = {.dataDir = root_ + "/data", .recordFile = "r.script", .playFile = "/p.script"};
  std::string error;

  ASSERT_TRUE(EnterDataFolder(given, error)) << error;

  EXPECT_EQ(given.recordFile, start_ + "/r.script");
  EXPECT_EQ(given.playFile, "/p.script");
  // Compared with root_, which SetUp has already resolved; an unresolved scratch path could differ
  // here although the folder is the same.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(root_ + "/data"));
  EXPECT_EQ(error, "");
}

// An empty dataDir is a success, not a fault. The relative record path may stay relative, because
// the current folder it refers to does not change.
TEST_F(OptionsTest, WithoutADataFolderNothingChanges) {
  Options given = {.recordFile = "r.script"};
  std::string error;

  ASSERT_TRUE(EnterDataFolder(given, error));

  EXPECT_EQ(given.recordFile, "r.script");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(start_));
}

// A folder from the settings file is named with the file's line; control
// bytes in its name are shown escaped.
TEST_F(OptionsTest, AFolderThatCannotBeEnteredIsOneLine) {
  // An existing file that is no folder, for the 'Not a directory' answer, as opposed to a path
  // that does not exist.
  std::ofstream(root_ + "/plain") << "x";
  struct FolderCase {
    std::string dir;
    // Empty for a folder given on the command line; otherwise the settings file and line, which
    // then come before the message.
    std::string from;
    std::string said;  // after "grindo-molax: "
  };
  const FolderCase cases[] = {
      {root_ + "/missing", "",
       "cannot enter the data folder '" + root_ + "/missing': No such file or directory"},
      {root_ + "/plain", "", "cannot enter the data folder '" + root_ + "/plain': Not a directory"},
      {root_ + "/missing", "/h/grindo-molax.conf:4",
       "/h/grindo-molax.conf:4: cannot enter the data folder '" + root_ +
           "/missing': No such file or directory"},
      {root_ + "/\x1b]0;x\x07", "",
       "cannot enter the data folder '" + root_ + "/\\x1b]0;x\\x07': No such file or directory"},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.said);
    Options given = {.dataDir = c.dir, .dataFrom = c.from};
    std::string error;

    EXPECT_FALSE(EnterDataFolder(given, error));

    // The message has neither the newline nor the hint that Bad adds to a command line fault.
    EXPECT_EQ(error, "grindo-molax: " + c.said);
    // A failed entry leaves the current folder as it was, which also lets the next case start from
    // the same place.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(start_));
  }
}

}  // namespace

}  // namespace grindo
