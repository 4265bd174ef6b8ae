#!/usr/bin/env bash
# Installs what is missing, builds every test and runs them all, in stages
# (each opens with a banner):
#   build    the ordinary tree (g++), build/;
#   unit     its unit and integration tests;
#   e2e      its end-to-end tests (the real binary under Xvfb);
#   browser  the web site built once with emscripten and its browser tests
#            in one headless Chromium (tests/browser/run.sh);
#   asan     an AddressSanitizer + UndefinedBehaviorSanitizer tree built with
#            clang++ (LeakSanitizer included): every test but the end-to-end
#            ones, a soak of one million frames of pseudo-random play through
#            the replay tool, then the end-to-end play test and the sound
#            server's restarts on the real binary;
#   release  a Release tree with g++, built only, so that a warning that only
#            optimisation brings out fails here and not at a packager's
#            (clang's warnings come from its front end, whatever the
#            optimisation: the sanitizer tree has them for every file);
#   package  the Debian package: built as a packager builds it, checked with
#            lintian, installed, started and removed
#            (tests/package/package_test.sh);
#   fuzz     the parsers' libFuzzer targets, each for a bounded time
#            (FUZZ_SECONDS, default 10).
# Every tree of ours turns warnings into errors (scripts/build.sh). The
# ordinary tree compiles each file on its own, so a file that misses an
# include fails there; the others are unity builds, which compile the same
# code in far less time.
# Usage: scripts/test.sh [--only STAGE]
#   --only STAGE runs that stage alone, after installing what is missing;
#   unit, e2e, browser and package then build the ordinary tree first.
set -euo pipefail
cd "$(dirname "$0")/.."

stages=(build unit e2e browser asan release package fuzz)

usage() {
  echo "usage: scripts/test.sh [--only STAGE]"
  echo "stages, in the order of the full run: ${stages[*]}"
}

only=
case $# in
  0) ;;
  1)
    if [ "$1" = --help ] || [ "$1" = -h ]; then
      usage
      exit 0
    fi
    usage >&2
    exit 2
    ;;
  2)
    for stage in "${stages[@]}"; do
      if [ "$1" = --only ] && [ "$2" = "$stage" ]; then
        only=$2
      fi
    done
    if [ -z "$only" ]; then
      [ "$1" = --only ] && echo "test.sh: no stage '$2'" >&2
      usage >&2
      exit 2
    fi
    ;;
  *)
    usage >&2
    exit 2
    ;;
esac

jobs=$(nproc)

banner() {
  echo
  echo "=== test.sh: $1 ==="
}

stage_build() {
  bash scripts/build.sh build
}

stage_unit() {
  ctest --test-dir build --output-on-failure -j "$jobs" -LE e2e
}

stage_e2e() {
  # Each end-to-end test claims two processors (the game's loop keeps one
  # busy, the X server and the test's screenshots the other), but the
  # kept-record test's long game waits at low power and claims one: a slot
  # more lets it run beside the others instead of after them.
  ctest --test-dir build --output-on-failure -j "$((jobs + 1))" -L e2e
}

stage_browser() {
  bash tests/browser/run.sh build
}

stage_asan() {
  CC=clang CXX=clang++ bash scripts/build.sh build-asan -DGRINDO_SANITIZE=ON -DGRINDO_BENCH=OFF \
    -DCMAKE_UNITY_BUILD=ON
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE e2e
  # The real binary once under the sanitizers too (the SDL backend,
  # FluidSynth's thread, the real shutdown): the play test, and the sound
  # server's restarts (the output's watch thread, SDL's audio closed and
  # started again under the mixer), the system libraries' own leaks
  # suppressed by tests/hardening/lsan.supp.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -R '^(e2e_play|e2e_sound_server_restart)$'
}

stage_release() {
  # The benchmarks are built by the ordinary tree; packagers build none.
  CC=gcc CXX=g++ bash scripts/build.sh build-release-gcc -DCMAKE_BUILD_TYPE=Release \
    -DGRINDO_BENCH=OFF -DCMAKE_UNITY_BUILD=ON
}

stage_package() {
  bash tests/package/package_test.sh build build-deb
}

stage_fuzz() {
  bash scripts/run-fuzzers.sh "${FUZZ_SECONDS:-10}"
}

banner "installing what is missing"
bash scripts/install-deps.sh

if [ -n "$only" ]; then
  case $only in
    unit | e2e | browser | package)
      banner "build (the ordinary tree, for $only)"
      stage_build
      ;;
  esac
  banner "$only"
  "stage_$only"
  exit 0
fi
for stage in "${stages[@]}"; do
  banner "$stage"
  "stage_$stage"
done
