#!/usr/bin/env bash
# Runs video_present_bench on private Xvfb screens of the common desktop sizes,
# each managed by evilwm, as a player's desktop is.
# Usage: bench/video/present_sizes.sh PATH/TO/video_present_bench [MODE] [SIZES...]
# (MODE: window-surface, figures, sdl-surface, floor or renderer; see the bench.)
set -euo pipefail
bench=$(realpath "$1")
mode=${2:-window-surface}
shift $(($# >= 2 ? 2 : 1))
sizes=("$@")
if [ ${#sizes[@]} -eq 0 ]; then
  sizes=(640x480 1920x1080 2560x1440 3840x2160)
fi
for size in "${sizes[@]}"; do
  log=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$log" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$log" ] && break
    sleep 0.05
  done
  display=":$(head -n1 "$log")"
  DISPLAY=$display evilwm -fn fixed >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
  DISPLAY=$display SDL_VIDEODRIVER=x11 "$bench" "$mode" || true
  kill "$wm" "$xvfb" 2>/dev/null || true
  wait "$wm" "$xvfb" 2>/dev/null || true
  rm -f "$log"
done
