#!/usr/bin/env bash
# Installs what is missing, builds every test and runs them all:
#   1. the ordinary tree: unit, integration and end-to-end tests;
#   2. an AddressSanitizer + UndefinedBehaviorSanitizer tree (LeakSanitizer
#      included): every test but the end-to-end ones, and a soak of one
#      million frames of pseudo-random play through the replay tool;
#   3. the parsers' libFuzzer targets, each for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

bash scripts/build.sh build-asan -DGRINDO_SANITIZE=ON -DGRINDO_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE e2e
# The real binary once under the sanitizers too (the SDL backend, FluidSynth's
# thread, the real shutdown): the play test, the system libraries' own leaks
# suppressed by tests/hardening/lsan.supp.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -R '^e2e_play$'

bash scripts/run-fuzzers.sh "${FUZZ_SECONDS:-15}"
