#include "platform/common/deadline_wait.h"

#include <sys/prctl.h>

#include <chrono>
#include <thread>

namespace grindo {

namespace platform::common {

void AskForPreciseWakeUps() {
  // The kernel may put off a sleeping thread's wake-up by its timer slack
  // (50 us unless set) to group wake-ups; this thread's waits want none.
  thread_local bool asked = false;
  if (!asked) {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    asked = true;
  }
}

void SleepBeforeSpin(std::int64_t nanoseconds) {
  AskForPreciseWakeUps();
  // A long sleep wakes later than a short one: it ends a little before the
  // last stretch, and a short one follows when the caller asks again.
  std::int64_t sleep = nanoseconds - kSpinNanoseconds;
  if (sleep > 2 * kFinalSleepNanoseconds) {
    sleep -= kFinalSleepNanoseconds;
  }
  if (sleep > 0) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(sleep));
  }
}

}  // namespace platform::common

}  // namespace grindo
