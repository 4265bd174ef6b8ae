#!/usr/bin/env bash
# Installs what is missing, builds every test and runs them all:
#   1. the ordinary tree (g++): unit and integration tests, then the
#      end-to-end ones, then the web site built once with emscripten and its
#      browser tests in one headless Chromium (tests/browser/run.sh);
#   2. an AddressSanitizer + UndefinedBehaviorSanitizer tree built with
#      clang++ (LeakSanitizer included): every test but the end-to-end ones, a
#      soak of one million frames of pseudo-random play through the replay
#      tool, then the end-to-end play test on the real binary;
#   3. a Release tree with g++, built only, so that a warning that only
#      optimisation brings out fails here and not at a packager's (clang's
#      warnings come from its front end, whatever the optimisation: the
#      sanitizer tree has them for every file);
#   4. the Debian package: built as a packager builds it, checked with lintian,
#      installed, started and removed (tests/package/package_test.sh);
#   5. the parsers' libFuzzer targets, each for a bounded time.
# Every tree of ours turns warnings into errors (scripts/build.sh). The
# ordinary tree compiles each file on its own, so a file that misses an
# include fails there; the others are unity builds, which compile the same
# code in far less time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs" -LE e2e
# Each end-to-end test claims two processors (the game's loop keeps one busy,
# the X server and the test's screenshots the other), but the kept-record
# test's long game waits at low power and claims one: a slot more lets it
# run beside the others instead of after them.
ctest --test-dir build --output-on-failure -j "$((jobs + 1))" -L e2e
bash tests/browser/run.sh build

CC=clang CXX=clang++ bash scripts/build.sh build-asan -DGRINDO_SANITIZE=ON -DGRINDO_BENCH=OFF -DCMAKE_UNITY_BUILD=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE e2e
# The real binary once under the sanitizers too (the SDL backend, FluidSynth's
# thread, the real shutdown): the play test, and the sound server's restarts
# (the output's watch thread, SDL's audio closed and started again under the
# mixer), the system libraries' own leaks suppressed by
# tests/hardening/lsan.supp.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -R '^(e2e_play|e2e_sound_server_restart)$'

# The benchmarks are built by the ordinary tree; packagers build none.
CC=gcc CXX=g++ bash scripts/build.sh build-release-gcc -DCMAKE_BUILD_TYPE=Release \
  -DGRINDO_BENCH=OFF -DCMAKE_UNITY_BUILD=ON

bash tests/package/package_test.sh build build-deb

bash scripts/run-fuzzers.sh "${FUZZ_SECONDS:-10}"
