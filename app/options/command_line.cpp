/*
 * Walks the arguments once from left to right, looks each name up in the option table and lets
 * StoreOption check and store the value. The first fault ends the walk, and options stored before
 * it stay in `into`.
 */
#include "app/options/command_line.h"

#include <string_view>

#include "app/options/option_table.h"

namespace grindo {

namespace {

CommandLineResult Fault(std::string error) {
  return {CommandLineAction::Error, std::move(error)};
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments, Options& into) {
  // Once set, every further argument is refused, even a second "--".
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (optionsEnded || !argument.starts_with("-") || argument == "-") {
      return Fault("unexpected argument '" + std::string(argument) + "'");
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const size_t equals = argument.find('=');
    // For "--scale=2" the '=' is at 7, so 5 characters from 2 give "scale". Without '=' the count
    // is huge and substr stops at the end. A single-dash argument gets an empty name, which no
    // option has.
    const std::string_view name =
        argument.starts_with("--") ? argument.substr(2, equals - 2) : std::string_view();
    const OptionEntry* entry = FindOption(name);
    if (entry == nullptr) {
      return Fault("unknown option '" + std::string(argument) + "'");
    }
    const std::string dashed = "--" + std::string(entry->name);
    if (entry->value == OptionValue::Switch) {
      if (equals != std::string_view::npos) {
        return Fault(dashed + " takes no value");
      }
      if (entry->id == OptionId::Help) {
        return {CommandLineAction::Help, {}};
      }
      if (entry->id == OptionId::Version) {
        return {CommandLineAction::Version, {}};
      }
      StoreOption(*entry, "true", into);
      continue;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // The index moves too, so the value is not read again as an option: "--record --mute"
      // records into a file named "--mute".
      value = arguments[++i];
    } else {
      return Fault(dashed + " needs a value");
    }
    const std::string problem = StoreOption(*entry, value, into);
    if (!problem.empty()) {
      return Fault(dashed + ": " + problem);
    }
  }
  return {};
}

}  // namespace grindo
