#!/usr/bin/env bash
# Configures and builds one build tree, with warnings as errors (our own
# builds keep the code warning-free; a plain cmake build does not stop on
# them). Usage: scripts/build.sh DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/configure.sh
dir=$1
shift
configure_tree "$dir" "$@"
cmake --build "$dir" -j "$(nproc)"
