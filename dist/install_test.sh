#!/usr/bin/env bash
# Installs the build into a scratch prefix, checks what lands where, and starts
# the game through the installed launcher on a private X screen (the window
# smoke test: the window appears, Escape ends it with exit code 0).
#
# Usage: install_test.sh BUILD_DIR SMOKE_TEST_SCRIPT DATA_LIST
# (DATA_LIST: assets/data_files.txt, the game's data files as `kind name` lines)
# Exit codes: 0 passed, 1 failed, 77 skipped (no Xvfb or xdotool here).
set -uo pipefail
build=$1
smoke=$2
manifest=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

cmake --install "$build" --prefix "$prefix" > "$prefix/install.log" 2>&1 ||
  { cat "$prefix/install.log"; fail "cmake --install failed"; }

data=$prefix/share/grindo-molax
listed=0
while read -r kind file || [ -n "$kind" ]; do
  case $kind in '' | '#'*) continue ;; esac
  [ -s "$data/$file" ] || fail "$file is not installed in $data"
  listed=$((listed + 1))
done < "$manifest" || fail "cannot read the data list $manifest"
[ "$listed" -gt 0 ] || fail "the data list $manifest names no file"
grep -q '^# Grindo Molax' "$data/demos/level_clear.script" ||
  fail "the demo is not installed in $data/demos"
[ -x "$prefix/libexec/grindo-molax/grindo-molax" ] || fail "the game binary is not installed"
[ -x "$prefix/bin/grindo-molax" ] || fail "the launcher is not installed"
desktop=$prefix/share/applications/grindo-molax.desktop
grep -qx 'Exec=grindo-molax' "$desktop" || fail "the desktop entry does not start the launcher"
grep -qx 'Icon=grindo-molax' "$desktop" || fail "the desktop entry names no icon"
grep -qx 'Type=Application' "$desktop" || fail "the desktop entry is not an application"
icon=$prefix/share/icons/hicolor/128x128/apps/grindo-molax.png
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the icon is not a PNG file"

# The launcher finds its tree from its own place: move the prefix first.
moved=$prefix/moved
mkdir "$moved"
mv "$prefix/bin" "$prefix/libexec" "$prefix/share" "$moved/"
bash "$smoke" "$moved/bin/grindo-molax"
