/*
 * Connects one script player and one recorder, shared by every function here, to the start, the
 * frames and the end of a run. OpenDemoFiles opens what the options name and has to come first.
 * After that, messages from the main loop pass through DemoTakesMessage, while DemoBeforeFrame
 * sends the script's own messages to the window and ends the recorded line. Both routes hand their
 * letters to the same recorder, so a script played while recording ends up in the new recording
 * too. CloseDemoFiles completes the recording before it closes the script.
 */
#include "app/demo/demo_session.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "app/demo/demo_player.h"
#include "app/demo/demo_recorder.h"
#include "app/options/game_version.h"
#include "app/options/option_table.h"
#include "demo/script_letters.h"
#include "demo/script_writer.h"
#include "demo/share_link.h"
#include "platform/common/printable_text.h"

namespace grindo {

namespace {

DemoRecorder recorder;
DemoPlayer player;
// Null until InstallShareLinkReader sets it. PlaysLink tests it first, so a program without a
// reader takes a link for a file name.
ShareLinkReader shareLinkReader = nullptr;

bool PlaysLink(const Options& inForce) {
  return shareLinkReader != nullptr && IsShareLink(inForce.playFile);
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // This text stays if the time cannot be converted; otherwise strftime writes over it.
  char text[32] = "an unknown date";
  if (gmtime_r(&now, &utc) != nullptr) {
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  }
  return text;
}

// An option of the header, named as the option table names it, with its
// value when it has one.
std::string Flag(OptionId id, const std::string& value = {}) {
  return value.empty() ? OptionFlag(id) : OptionFlag(id) + " " + value;
}

std::string ScreenOption(const Options& inForce) {
  if (inForce.screenMode == ScreenMode::FullScreen) {
    return Flag(OptionId::FullScreen);
  }
  // A scale of 0 means that none was asked for, and --scale itself takes only 1 to 16, so it is
  // left out: 0 gives "--window", 2 gives "--window --scale 2".
  return inForce.scale == 0
             ? Flag(OptionId::Window)
             : Flag(OptionId::Window) + " " + Flag(OptionId::Scale, std::to_string(inForce.scale));
}

// What the script's letters stand for.
std::string LetterLegend() {
  return std::string{kScriptLeft, ' ', kScriptRight, ' ', kScriptUp, ' ', kScriptDown} +
         " arrow, " + kScriptSpace + " space, " + kScriptOther + " any other, " + kScriptNone +
         " none";
}

// For the script's messages, which do not pass through DemoTakesMessage: the letter is therefore
// recorded here, ahead of the dispatch.
void Deliver(const platform::Message& message) {
  recorder.TakeMessage(ScriptLetterOf(message));
  platform::DispatchMessage(message);
}

}  // namespace

std::string RecordingHeader(const Options& inForce) {
  std::string header;
  AppendScriptComment(
      header, std::string("Grindo Molax ") + GameVersion() + ", a recorded game, " + Today());
  AppendScriptComment(header, "one line per frame: the messages before it (" + LetterLegend() +
                                  "); grindo-replay runs it, grindo-molax " +
                                  OptionFlag(OptionId::Play) + " shows it");
  // With default options this starts as "--fullscreen --music-volume 100 --effects-volume 100".
  std::string flags = ScreenOption(inForce) + " " +
                      Flag(OptionId::MusicVolume, std::to_string(inForce.musicVolume)) + " " +
                      Flag(OptionId::EffectsVolume, std::to_string(inForce.effectsVolume));
  if (inForce.mute) {
    flags += ' ';
    flags += Flag(OptionId::Mute);
  }
  if (inForce.lowPower) {
    flags += ' ';
    flags += Flag(OptionId::LowPower);
  }
  // The replay tool starts from a best score of 0 whatever was kept.
  if (inForce.keepRecord) {
    flags += ' ';
    flags += Flag(OptionId::KeepRecord);
  }
  AppendScriptComment(header, "options: " + flags);
  // Flag drops an empty value, which would leave --data bare, so the current folder is written as
  // ".".
  AppendScriptComment(header,
                      Flag(OptionId::Data, inForce.dataDir.empty() ? "." : inForce.dataDir));
  // A link is the whole game over again: the header only names it.
  if (PlaysLink(inForce)) {
    AppendScriptComment(header, Flag(OptionId::Play, "a shared game's link"));
  } else if (!inForce.playFile.empty()) {
    AppendScriptComment(header, Flag(OptionId::Play, inForce.playFile));
  }
  return header;
}

namespace {

// One line, naming where the path was set when that was the settings file.
void Refuse(const std::string& from, const std::string& problem) {
  std::fprintf(stderr, "grindo-molax: %s\n",
               platform::PrintableText(OriginOf(from) + problem).c_str());
}

bool OpenPlayer(std::string& problem) {
  if (!PlaysLink(options)) {
    return player.Open(options.playFile, problem);
  }
  std::string script;
  // The script is opened only when the reader succeeded; otherwise problem keeps the reader's
  // words.
  return shareLinkReader(options.playFile, script, problem) &&
         player.OpenText(std::move(script), "shared link", problem);
}

}  // namespace

void InstallShareLinkReader(ShareLinkReader reader) {
  shareLinkReader = reader;
}

bool OpenDemoFiles() {
  std::string problem;
  // The script comes before the recording: a bad one returns here before a recording file is made.
  if (!options.playFile.empty() && !OpenPlayer(problem)) {
    Refuse(options.playFrom, problem);
    return false;
  }
  if (!options.recordFile.empty() &&
      !recorder.Open(options.recordFile, RecordingHeader(options), problem)) {
    Refuse(options.recordFrom, problem);
    // The script may already be open, and main returns on false without calling CloseDemoFiles.
    player.Close();
    return false;
  }
  return true;
}

bool DemoTakesMessage(const platform::Message& message) {
  // A message refused here is not recorded either, so the recording holds only what the game
  // receives.
  if (player.Playing() && !DemoPlayer::Admits(message)) {
    return false;
  }
  // The quit message reaches no window procedure.
  if (message.id != platform::MessageId::Quit) {
    recorder.TakeMessage(ScriptLetterOf(message));
  }
  return true;
}

void DemoBeforeFrame(platform::WindowHandle window) {
  std::string messages;
  if (player.Playing() && player.NextFrame(messages)) {
    for (char letter : messages) {
      Deliver(MessageOfScriptLetter(letter, window));
    }
  }
  // Ended after the deliveries above, so the script's letters belong to this frame's line.
  recorder.EndFrame();
}

void FlushDemoRecording() {
  if (recorder.Recording()) {
    recorder.Flush();
  }
}

void CloseDemoFiles() {
  recorder.Finish();
  player.Close();
}

}  // namespace grindo
