/*
 * Puts the headless platform, the game, the shell, the fake layers and the options back to a known
 * state around each test, and offers filtered views of the call log. A test scripts failures and
 * queued input, runs the shell, then compares the log with an expected order.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/options/options.h"
#include "app/shell/application.h"
#include "fake_layers.h"
#include "game/game_state.h"
#include "platform/headless/faults.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_sound.h"
#include "platform/headless/headless_window.h"

namespace grindo {

// Every record the shell touches, reset before each case, with the call log on.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  // Tests that loop over cases call this again at the top of each case, so that no fault, log
  // entry or option carries over.
  static void ResetAll() {
    platform::headless::ResetFaults();
    platform::headless::ClearCallLog();
    platform::headless::SetCallRecording(true);
    platform::headless::ResetWindowing();
    platform::headless::ResetClocks();
    ResetGameState();
    ResetApplicationState();
    fake::ResetLayers();
    platform::headless::ResetHeadlessSound();
    options = Options{};
  }

  // The call log without the calls that only pass messages on.
  static std::vector<std::string> Calls() {
    std::vector<std::string> calls = platform::headless::CallLog();
    std::erase(calls, "DefaultWindowProcedure");
    return calls;
  }

  // Keeps the order and the repeats of the log, whatever the order of names.
  static std::vector<std::string> CallsAmong(const std::vector<std::string>& names) {
    std::vector<std::string> calls;
    for (const std::string& call : platform::headless::CallLog()) {
      if (std::find(names.begin(), names.end(), call) != names.end()) {
        calls.push_back(call);
      }
    }
    return calls;
  }

  static bool NoFlagSet() {
    return directionKeys.left == 0 && directionKeys.right == 0 && directionKeys.up == 0 &&
           directionKeys.down == 0;
  }
};

}  // namespace grindo
