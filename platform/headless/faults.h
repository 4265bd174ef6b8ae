#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace grindo {

// Fault injection and call recording for the headless platform.
//
// Every headless platform operation starts with RecordCall("OperationName"):
// the call is appended to the call log (when recording is on) and the result
// says whether this call must fail. A test arms a failure with FailCall.
namespace platform::headless {

// The nth call (1 = the next one) of the named operation, counted from now, fails.
void FailCall(std::string_view operation, int nth = 1);

// Every call of the named operation from now on fails, until ResetFaults.
void FailAlways(std::string_view operation);

// Disarms every failure and forgets the call counts.
void ResetFaults();

// Records the call and answers whether it must fail.
bool RecordCall(std::string_view operation);

// The call log: operation names in call order. Recording is off by default so
// that long runs (the replay tool, soaks) do not grow it.
void SetCallRecording(bool on);
const std::vector<std::string>& CallLog();
void ClearCallLog();

}  // namespace platform::headless

}  // namespace grindo
