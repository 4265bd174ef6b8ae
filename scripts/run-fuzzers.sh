#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on
# its committed corpus. New inputs go to a scratch folder, never into the tree.
# A fuzzer's own libFuzzer options, one a line, are in tests/fuzz/NAME.options.
# Usage: scripts/run-fuzzers.sh [SECONDS per fuzzer, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/configure.sh
seconds=${1:-${FUZZ_SECONDS:-20}}
CC=clang CXX=clang++ configure_tree build-fuzz -DGRINDO_FUZZ=ON -DGRINDO_BENCH=OFF
cmake --build build-fuzz -j "$(nproc)" --target fuzzers
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Each fuzzer runs on one processor: as many run at once as there are.
fuzz() {
  local fuzzer=$1 name=$2
  local options=()
  if [ -f "tests/fuzz/$name.options" ]; then
    mapfile -t options < <(grep -v -e '^#' -e '^[[:space:]]*$' "tests/fuzz/$name.options")
  fi
  echo "fuzzing $name for ${seconds}s ${options[*]}" > "$scratch/$name.report"
  local code=0
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${options[@]}" \
    -artifact_prefix="$scratch/$name-" "$scratch/$name" "tests/fuzz/corpus/$name" \
    > "$scratch/$name.log" 2>&1 || code=$?
  echo "$code" > "$scratch/$name.status"
}
names=()
for fuzzer in build-fuzz/bin/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=${fuzzer##*/fuzz_}
  mkdir -p "$scratch/$name"
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
    wait -n || true
  done
  fuzz "$fuzzer" "$name" &
  names+=("$name")
done
wait
status=0
for name in "${names[@]}"; do
  cat "$scratch/$name.report"
  if [ "$(cat "$scratch/$name.status" 2>/dev/null)" != 0 ]; then
    tail -n 60 "$scratch/$name.log"
    echo "fuzzer $name found a fault"
    status=1
  else
    tail -n 1 "$scratch/$name.log"
  fi
done
exit $status
