#pragma once

#include <optional>
#include <string>
#include <string_view>

// Test controls of the headless twin's local store (platform/local_store.h):
// the texts live in memory for the process. The operations record
// themselves in the call log (faults.h) as "ReadLocalText" and
// "ReplaceLocalText"; an armed failure refuses the call with the reason
// "refused by the test".
namespace grindo::platform::headless {

// Puts `text` under `name`, as an earlier run would have left it.
void SetLocalText(std::string_view name, std::string_view text);

// What is kept under `name`; none when nothing is.
std::optional<std::string> LocalText(std::string_view name);

// Forgets every text.
void ClearLocalTexts();

}  // namespace grindo::platform::headless
