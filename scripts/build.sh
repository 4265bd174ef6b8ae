#!/usr/bin/env bash
# Configures and builds one build tree, with warnings as errors (our own
# builds keep the code warning-free; a plain cmake build does not stop on
# them). Usage: scripts/build.sh DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
jobs=$(nproc)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRINDO_WERROR=ON "$@" \
  > "$dir.configure.log" 2>&1 || {
  cat "$dir.configure.log"
  exit 1
}
cmake --build "$dir" -j "$jobs"
