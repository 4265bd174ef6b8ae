/*
 * Looks options up in kOptionTable by id or by name, and turns a value's text into a field of
 * Options. StoreOption is the way in for values: the entry's kind picks the parser, and only a
 * value that passes reaches StoreSwitch, StoreNumber or StoreText, so a refused value leaves
 * `into` unchanged. Problems come back as text without the option's name, which the caller adds.
 */
#include "app/options/option_table.h"

#include <charconv>
#include <system_error>

namespace grindo {

// The first entry is returned for an id that the table lacks, so the reference is always valid.
const OptionEntry& OptionOf(OptionId id) {
  for (const OptionEntry& entry : kOptionTable) {
    if (entry.id == id) {
      return entry;
    }
  }
  return kOptionTable[0];
}

std::string OptionFlag(OptionId id) {
  return std::string("--") + OptionOf(id).name;
}

const OptionEntry* FindOption(std::string_view name) {
  for (const OptionEntry& entry : kOptionTable) {
    if (name == entry.name) {
      return &entry;
    }
  }
  return nullptr;
}

namespace {

// Appended piece by piece: "..." + std::string makes GCC 12 at -O3 see an
// overlapping copy that cannot happen (-Wrestrict).
std::string Quoted(std::string_view value) {
  std::string quoted = "'";
  quoted += value;
  quoted += '\'';
  return quoted;
}

// The spelling must match exactly, so "True" is refused; `on` is then left as it was.
bool ParseSwitch(std::string_view value, bool& on) {
  if (value == "true" || value == "yes" || value == "1") {
    on = true;
    return true;
  }
  if (value == "false" || value == "no" || value == "0") {
    on = false;
    return true;
  }
  return false;
}

// Digits only, an optional minus sign first, nothing around them.
bool ParseNumber(std::string_view value, int lowest, int highest, int& number) {
  const char* end = value.data() + value.size();
  // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" fail. "5x" parses as 5 but
  // leaves rest short of the end, and a number too large for int sets error. An out-of-range
  // number is still written to `number`, so callers must look at the result first.
  const auto [rest, error] = std::from_chars(value.data(), end, number);
  return error == std::errc() && rest == end && number >= lowest && number <= highest;
}

void StoreSwitch(OptionId id, bool on, Options& into) {
  switch (id) {
    // Window and FullScreen write the same field from opposite sides, so whichever is stored last
    // decides.
    case OptionId::Window:
      into.screenMode = on ? ScreenMode::Window : ScreenMode::FullScreen;
      break;
    case OptionId::FullScreen:
      into.screenMode = on ? ScreenMode::FullScreen : ScreenMode::Window;
      break;
    case OptionId::FullScreenToggle:
      into.fullScreenToggle = on;
      break;
    case OptionId::Mute:
      into.mute = on;
      break;
    case OptionId::LowPower:
      into.lowPower = on;
      break;
    case OptionId::KeepRecord:
      into.keepRecord = on;
      break;
    case OptionId::NoKeepRecord:
      // Shares its field with KeepRecord, inverted: the later of the two wins.
      into.keepRecord = !on;
      break;
    default:
      break;
  }
}

void StoreNumber(OptionId id, int number, Options& into) {
  switch (id) {
    case OptionId::Scale:
      into.scale = number;
      break;
    case OptionId::MusicVolume:
      into.musicVolume = number;
      break;
    case OptionId::EffectsVolume:
      into.effectsVolume = number;
      break;
    default:
      break;
  }
}

void StoreText(OptionId id, std::string_view text, std::string_view from, Options& into) {
  switch (id) {
    case OptionId::Data:
      // Path and origin are set together, so a later path from the command line, with its empty
      // `from`, also clears the settings file's place from messages.
      into.dataDir = text;
      into.dataFrom = from;
      break;
    case OptionId::Record:
      into.recordFile = text;
      into.recordFrom = from;
      break;
    case OptionId::Play:
      into.playFile = text;
      into.playFrom = from;
      break;
    default:
      break;
  }
}

}  // namespace

std::string StoreOption(const OptionEntry& entry, std::string_view value, Options& into,
                        std::string_view from) {
  switch (entry.value) {
    case OptionValue::Switch: {
      bool on = false;
      if (!ParseSwitch(value, on)) {
        return Quoted(value) + " is not true or false";
      }
      StoreSwitch(entry.id, on, into);
      return {};
    }
    case OptionValue::Number: {
      int number = 0;
      if (!ParseNumber(value, entry.lowest, entry.highest, number)) {
        return Quoted(value) + " is not a whole number from " + std::to_string(entry.lowest) +
               " to " + std::to_string(entry.highest);
      }
      StoreNumber(entry.id, number, into);
      return {};
    }
    case OptionValue::Text:
      // Refused because an empty path in Options already means that nothing was set.
      if (value.empty()) {
        return "the value is empty";
      }
      StoreText(entry.id, value, from, into);
      return {};
  }
  return {};
}

}  // namespace grindo
