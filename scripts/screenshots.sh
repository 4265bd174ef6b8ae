#!/usr/bin/env bash
# Makes the README's screenshots with the replay tool: the title screen, a game
# in play and power mode, from the committed power-mode demo script.
#   scripts/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/screenshots
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$build/bin/grindo-replay" --frames "$scratch" tests/replay/power_mode.script > /dev/null
mkdir -p "$out"
cp "$scratch/frame-000000.png" "$out/title.png"
cp "$scratch/frame-000100.png" "$out/play.png"
cp "$scratch/frame-000300.png" "$out/power-mode.png"
echo "wrote $out/title.png, play.png, power-mode.png"
