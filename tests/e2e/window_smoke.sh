#!/usr/bin/env bash
# The real game on a private X screen of 640 x 480: its window, titled
# "Spiel - Davadudir", covers the screen, and an Escape key press ends the
# process with exit code 0 within a second.
#
# Usage: window_smoke.sh GAME_BINARY
# Exit codes: 0 passed, 1 failed, 77 skipped (no Xvfb or xdotool here).
set -uo pipefail

game=$1
title='Spiel - Davadudir'

for tool in Xvfb xdotool xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh)"
    exit 77
  fi
done

# The game's own variables (GRINDO_STARTUP_TRACE) never reach it from the caller.
while read -r name; do unset "$name"; done < <(compgen -e | grep '^GRINDO_')

work=$(mktemp -d)
xvfb_pid=''
game_pid=''

cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill -KILL "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; }
  done
  exit 1
}

# Xvfb picks a free display itself and writes its number once it accepts
# connections.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -ardelay 250 -arinterval 50 \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
  sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n1 "$work/display")"

# The game reads its data from the current folder: a scratch copy of the
# files beside the binary, so the run changes nothing in the build.
mkdir "$work/run"
for file in "$(dirname "$game")"/*; do
  if [ -f "$file" ] && [ ! -x "$file" ]; then
    cp "$file" "$work/run/"
  fi
done

# No settings file: the player's own settings never reach the test.
(cd "$work/run" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk \
  SDL_DISKAUDIOFILE="$work/audio.raw" XDG_CONFIG_HOME="$work/no-settings" "$game" \
  >"$work/game.log" 2>&1) &
game_pid=$!

window=$(timeout 10 xdotool search --sync --name "^${title}\$" 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no window titled '$title' appeared"

info=$(xwininfo -id "$window")
for expected in 'Absolute upper-left X:  0' 'Absolute upper-left Y:  0' 'Width: 640' \
  'Height: 480' 'Map State: IsViewable'; do
  grep -q "$expected" <<<"$info" || fail "the window does not cover the screen ($expected):
$info"
done

timeout 5 xdotool windowfocus --sync "$window" || fail "the window took no focus"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended before Escape"
xdotool key Escape

for _ in $(seq 20); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$game_pid" 2>/dev/null && fail "the game still runs one second after Escape"
wait "$game_pid"
code=$?
game_pid=''
[ "$code" -eq 0 ] || fail "the game ended with exit code $code"
echo "PASS: window $window covered the screen; Escape ended the game with exit code 0"
