#!/usr/bin/env bash
# The real binary's answers that open nothing: --help and --version print to
# standard output and exit 0; an unknown option, a bad settings file and a
# data folder that cannot be entered print one line (and, for the command
# line, the hint) on standard error, nothing on standard output, and exit 2.
# DISPLAY is unset and the video driver is X11, so a window attempt would end
# with "Error Registering Window Class" and exit code 0 instead.
#
# Usage: command_line_test.sh GAME_BINARY VERSION
# Exit codes: 0 passed, 1 failed.
set -uo pipefail

game=$1
version=$2
# The game's own variables (GRINDO_STARTUP_TRACE) never reach it from the caller.
while read -r name; do unset "$name"; done < <(compgen -e | grep '^GRINDO_')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# Runs the game with a private settings folder; sets code, out and err.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    XDG_CONFIG_HOME="$work/config" HOME="$work/home" "$game" "$@" \
    >"$work/out" 2>"$work/err"
  code=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

expect() {
  local what=$1 want_code=$2 want_out=$3 want_err=$4
  [ "$code" -eq "$want_code" ] || fail "$what: exit code $code, not $want_code (stderr: $err)"
  [ "$out" = "$want_out" ] || fail "$what: standard output is
$out"
  [ "$err" = "$want_err" ] || fail "$what: standard error is
$err"
}

hint="Try 'grindo-molax --help' for more information."

run --bogus
expect "--bogus" 2 "" "grindo-molax: unknown option '--bogus'
$hint"

run --scale 0
expect "--scale 0" 2 "" "grindo-molax: --scale: '0' is not a whole number from 1 to 16
$hint"

run --version
expect "--version" 0 "grindo-molax $version" ""

run --help
[ "$code" -eq 0 ] || fail "--help: exit code $code"
[ -z "$err" ] || fail "--help: standard error is $err"
for option in data window fullscreen scale fullscreen-toggle music-volume effects-volume mute \
  low-power record play help version; do
  grep -q "^  --$option " <<<"$out" || fail "--help lists no --$option:
$out"
done
grep -qxF "  $work/config/grindo-molax/grindo-molax.conf" <<<"$out" ||
  fail "--help does not name the settings file:
$out"

mkdir -p "$work/config/grindo-molax"
printf 'window = true\nscale = big\n' >"$work/config/grindo-molax/grindo-molax.conf"
run
expect "a bad settings file" 2 "" \
  "grindo-molax: $work/config/grindo-molax/grindo-molax.conf:2: scale: 'big' is not a whole number from 1 to 16"
rm "$work/config/grindo-molax/grindo-molax.conf"

run --data "$work/missing"
expect "a missing data folder" 2 "" \
  "grindo-molax: cannot enter the data folder '$work/missing': No such file or directory"

# A failed write is no success: --help and --version into a full disk exit 1.
if [ -e /dev/full ]; then
  for option in --version --help; do
    env -u DISPLAY XDG_CONFIG_HOME="$work/config" "$game" "$option" >/dev/full 2>"$work/err"
    code=$?
    [ "$code" -eq 1 ] || fail "$option into a full disk: exit code $code"
  done
fi

# Without the display a started game fails at its first step, with exit code 0:
# the checks above would have seen that.
run
[ "$code" -eq 0 ] && [ -z "$out" ] && grep -q 'Error Registering Window Class' <<<"$err" ||
  fail "no option: exit code $code, standard error:
$err"
echo "PASS: --help, --version and the faults answer without opening anything"
