/*
 * Keeps one process-wide table of armed failures and a call log, both consulted by RecordCall.
 * Tests arm operations by name, and the headless operations ask RecordCall before doing their
 * work.
 */
#include "platform/headless/faults.h"

#include <map>

namespace grindo {

namespace platform::headless {
namespace {

struct Armed {
  int callsLeft = 0;  // the call that brings this to 0 fails; 0 = disarmed
  bool always = false;
};

struct FaultTable {
  // std::less<> lets RecordCall look up a string_view without building a string.
  std::map<std::string, Armed, std::less<>> armed;
  std::vector<std::string> log;
  bool recording = false;
};

FaultTable& Table() {
  static FaultTable table;
  return table;
}

}  // namespace

void FailCall(std::string_view operation, int nth) {
  // Replaces whatever was armed for this name, including FailAlways.
  Table().armed[std::string(operation)] = Armed{nth, false};
}

void FailAlways(std::string_view operation) {
  Table().armed[std::string(operation)] = Armed{0, true};
}

void ResetFaults() {
  Table().armed.clear();
}

bool RecordCall(std::string_view operation) {
  FaultTable& table = Table();
  // Logged before the fault is decided, so calls made to fail appear in the log too.
  if (table.recording) {
    table.log.emplace_back(operation);
  }
  if (table.armed.empty()) {
    return false;
  }
  auto it = table.armed.find(operation);
  if (it == table.armed.end()) {
    return false;
  }
  Armed& armed = it->second;
  if (armed.always) {
    return true;
  }
  // Armed with 3, the count goes 3, 2, 1, 0 and the third call fails; at 0 later calls pass.
  if (armed.callsLeft > 0 && --armed.callsLeft == 0) {
    return true;
  }
  return false;
}

void SetCallRecording(bool on) {
  Table().recording = on;
}

const std::vector<std::string>& CallLog() {
  return Table().log;
}

void ClearCallLog() {
  Table().log.clear();
}

}  // namespace platform::headless

}  // namespace grindo
