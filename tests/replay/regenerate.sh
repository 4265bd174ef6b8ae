#!/usr/bin/env bash
# Rewrites the committed traces from their scripts with the current replay
# tool. Run it after a change that is meant to change the traces, then read
# the diff before committing it.
#   tests/replay/regenerate.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
tool="$build/bin/grindo-replay"
if [[ ! -x "$tool" ]]; then
  echo "regenerate.sh: no $tool; build the grindo-replay target first" >&2
  exit 1
fi
for script in "$here"/*.script; do
  trace="${script%.script}.trace.jsonl"
  "$tool" "$script" >"$trace.new"
  mv "$trace.new" "$trace"
  echo "wrote ${trace#"$here"/}"
done
