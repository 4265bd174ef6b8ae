#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build and test dependencies is missing,
# then the web build's npm packages into the build tree (scripts/web-npm.sh).
# Idempotent: does nothing when every package is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libx11-dev libxext-dev libfluidsynth-dev timgm6mb-soundfont
  libpng-dev
  xvfb xauth xdotool x11-utils x11-apps evilwm sox strace
  pulseaudio pulseaudio-utils
  python3 xfonts-base
  debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream man-db
  emscripten chromium firefox-esr webkit2gtk-driver
)
# Node.js runs the browser tests and emscripten's tools; a Node.js of the
# machine's own (with its npm) is kept, Debian's comes only where there is none.
if ! command -v node >/dev/null; then
  packages+=(nodejs)
fi
if ! command -v npm >/dev/null; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

bash "$(dirname "$0")/web-npm.sh" >/dev/null
