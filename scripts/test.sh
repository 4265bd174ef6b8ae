#!/usr/bin/env bash
# Installs what is missing, builds every test and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

# Parsers of outside files under libFuzzer with AddressSanitizer, bounded.
bash scripts/run-fuzzers.sh "${FUZZ_SECONDS:-20}"
