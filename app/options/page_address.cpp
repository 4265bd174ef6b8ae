/*
 * Translates a page address's parameters, given as arguments that start with '?', into
 * command-line arguments; others pass through unchanged. Parameters the page does not take are
 * noted and skipped, while a bad value for one it does take ends the reading with an error. Values
 * are checked here so that the message can show the parameter as the address has it.
 */
#include "app/options/page_address.h"

#include <algorithm>
#include <string_view>

#include "app/options/option_table.h"
#include "platform/common/printable_text.h"

namespace grindo {

namespace {

bool Named(const std::vector<std::string>& seen, std::string_view name) {
  return std::find(seen.begin(), seen.end(), name) != seen.end();
}

// Why a page option's value is wrong ("" when it is right), the value checked
// as the command line would store it.
std::string ValueProblem(const OptionEntry& entry, bool hasValue, std::string_view value) {
  if (entry.value == OptionValue::Switch) {
    // An empty value is how forms write a switch (?mute=).
    return hasValue && !value.empty() ? "the option takes no value" : "";
  }
  if (!hasValue) {
    return "the option needs a value (?" + std::string(entry.name) + "=" + entry.valueName + ")";
  }
  // StoreOption serves only as the check here; what it stores is thrown away.
  Options scratch;
  return StoreOption(entry, value, scratch);
}

std::string CommandLineArgument(const OptionEntry& entry, std::string_view value) {
  std::string argument = "--";
  argument += entry.name;
  // A switch loses its value, since ParseCommandLine refuses even an empty one: "?mute=" becomes
  // "--mute", "?music-volume=40" becomes "--music-volume=40".
  if (entry.value != OptionValue::Switch) {
    argument += '=';
    argument += value;
  }
  return argument;
}

}  // namespace

PageCommandLine ReadPageAddress(const std::vector<std::string>& arguments) {
  PageCommandLine line;
  std::vector<std::string> ignoredNames;
  for (const std::string& argument : arguments) {
    if (!argument.starts_with('?')) {
      line.arguments.push_back(argument);
      continue;
    }
    const std::string_view parameter = std::string_view(argument).substr(1);
    const size_t equals = parameter.find('=');
    const bool hasValue = equals != std::string_view::npos;
    // Without '=' the count is npos and the whole parameter is the name. Only the first '='
    // splits, so a value may contain more of them.
    const std::string_view name = parameter.substr(0, equals);
    const std::string_view value = hasValue ? parameter.substr(equals + 1) : std::string_view();
    const OptionEntry* entry = FindOption(name);
    if (entry == nullptr || entry->pageHelp == nullptr) {
      // A repeated name is reported once, with the text of its first appearance.
      if (!Named(ignoredNames, name)) {
        ignoredNames.emplace_back(name);
        line.ignored.push_back(platform::PrintableText(argument) + " ignored: " +
                               (entry == nullptr ? "the page has no such option"
                                                 : "an option of the desktop game only"));
      }
      continue;
    }
    const std::string problem = ValueProblem(*entry, hasValue, value);
    if (!problem.empty()) {
      line.error = platform::PrintableText(argument + ": " + problem);
      return line;
    }
    line.arguments.push_back(CommandLineArgument(*entry, value));
  }
  return line;
}

Options PageDefaults() {
  Options defaults;
  // Differs from the Options default, which is false; "?no-keep-record" turns it off.
  defaults.keepRecord = true;
  return defaults;
}

}  // namespace grindo
