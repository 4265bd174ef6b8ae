#!/usr/bin/env bash
# Runs a command on a private X screen of its own (Xvfb), with SDL's X11
# video driver.
#
# Usage: with_xvfb.sh WIDTHxHEIGHT COMMAND [ARGUMENT]...
# XVFB_ARGUMENTS, when set, are more arguments for Xvfb (for example
# "-extension MIT-SHM"); XVFB_HOST, when set, is the host the command reaches
# the screen through (with "-listen tcp": the screen as a remote one).
# Exit codes: the command's, or 77 (skipped) when Xvfb is not installed.
set -uo pipefail

size=$1
shift

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed (scripts/install-deps.sh)"
  exit 77
fi

work=$(mktemp -d)
xvfb_pid=''
cleanup() {
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Xvfb picks a free display itself and writes its number once it accepts
# connections.
read -r -a more_arguments <<<"${XVFB_ARGUMENTS:-}"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "${more_arguments[@]}" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "FAIL: Xvfb did not start"
    cat "$work/xvfb.log"
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "FAIL: Xvfb gave no display number"
  exit 1
fi

DISPLAY="${XVFB_HOST:-}:$(head -n1 "$work/display")" SDL_VIDEODRIVER=x11 XAUTHORITY='' "$@"
status=$?
if [ "$status" -ne 0 ]; then
  echo "--- the X server's log:"
  cat "$work/xvfb.log"
fi
exit "$status"
