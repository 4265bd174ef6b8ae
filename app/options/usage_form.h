#pragma once

#include <string>

namespace grindo {

// How a program tells its options: the whole usage (--help, ?help) and the
// line under a bad option's message that points to it. Each program's main
// chooses its form.
struct UsageForm {
  // The usage, given where this run's settings file and kept best score
  // would be (an empty path: none).
  std::string (*text)(const std::string& settingsPath, const std::string& bestScorePath);
  const char* hint;
};

}  // namespace grindo
