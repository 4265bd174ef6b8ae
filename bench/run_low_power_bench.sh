#!/usr/bin/env bash
# The low-power loop against the busy one, on the headless backend and on
# SDL under a private Xvfb screen (SDL's disk audio into /dev/null, so the
# music is synthesised as when playing). Run from the source tree:
#   bench/run_low_power_bench.sh BUILD_DIR [RUNS [SECONDS [SCREEN]]]
# RUNS runs each way (default 3), SECONDS on the title and in play each
# (default 5), SCREEN the Xvfb screen size (default 640x480).
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR [RUNS [SECONDS [SCREEN]]]}" && pwd)
runs=${2:-3}
seconds=${3:-5}
screen=${4:-640x480}
data="$build/bin"

echo "== headless backend"
(cd "$data" && ./bench_app_low_power_headless "$runs" "$seconds")

command -v Xvfb > /dev/null || {
  echo "Xvfb is not installed: no SDL run"
  exit 0
}
log=$(mktemp)
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3> "$fifo" 2> "$log" &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null || true; rm -f "$fifo" "$log"' EXIT
read -r -t 10 display < "$fifo" || {
  echo "Xvfb gave no display: $(cat "$log")"
  exit 1
}
echo "== SDL backend on Xvfb :$display ($screen)"
(cd "$data" && DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk \
  SDL_DISKAUDIOFILE=/dev/null ./bench_app_low_power_sdl "$runs" "$seconds")
