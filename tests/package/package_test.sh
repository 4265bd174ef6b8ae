#!/usr/bin/env bash
# Builds the Debian package (scripts/build-deb.sh) and checks it as a player's
# machine would take it:
#   - lintian reports no error (every tag it reports is printed);
#   - the package holds exactly what the build's install rules install (from
#     BUILD_DIR, with the launcher in /usr/games and the manual page
#     compressed), besides its copyright and changelog, and its desktop entry
#     and AppStream record pass desktop-file-validate and appstreamcli;
#   - it installs with dpkg -i, the installed game started from an empty
#     folder through /usr/games/grindo-molax shows the title and ends with 0 on
#     Escape (tests/package/installed_game_test.py), and dpkg -r removes every
#     file it installed.
#
# Where it installs: into this machine when run as root and grindo-molax is
# not installed already (CI's case); otherwise into a throw-away root made for
# the run (dpkg --root), so that a player's own installed copy is never
# touched. GRINDO_PACKAGE_ROOT=scratch asks for the throw-away root anyway.
#
# Usage: tests/package/package_test.sh BUILD_DIR [OUT_DIR, default build-deb]
# BUILD_DIR is a built tree of the game (for its install rules and replay tool).
set -uo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "$1" && pwd)
out=$(mkdir -p "${2:-build-deb}" && cd "${2:-build-deb}" && pwd)
here=$PWD/tests/package
work=$(mktemp -d)
installed=''
root=''

fail() {
  echo "FAIL: $*"
  exit 1
}

cleanup() {
  if [ -n "$installed" ]; then
    echo "removing the package after a failure"
    dpkg ${root:+--root="$root" --force-not-root} -r grindo-molax > /dev/null 2>&1
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

for tool in dpkg-buildpackage lintian desktop-file-validate appstreamcli; do
  command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
done

# The tests ran on the ordinary tree already: the package builds only the game.
DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" bash scripts/build-deb.sh "$out" ||
  fail "scripts/build-deb.sh could not build the package"
deb=$out/grindo-molax_$(sed -n 1p VERSION)_$(dpkg-architecture -qDEB_HOST_ARCH).deb
[ -f "$deb" ] || fail "scripts/build-deb.sh made no $deb"

# ---------------------------------------------------------------- lintian
changes=${deb%.deb}.changes
lintian --display-info "$changes" > "$work/lintian.log" 2>&1
lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log"
[ $lintian_status -eq 0 ] || fail "lintian reports errors"
echo "lintian: no error ($(grep -c '^W: ' "$work/lintian.log") warnings)"

# ---------------------------------------------------------------- contents
# What the install rules install, placed as the package places it.
DESTDIR=$work/rules cmake --install "$build" --prefix /grindo > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install $build failed"; }
(cd "$work/rules/grindo" && find . -type f -printf '%P\n') |
  sed -e 's|^bin/|usr/games/|' -e '/^usr\/games\//!s|^|usr/|' -e 's|^\(usr/share/man/.*\)$|\1.gz|' |
  sort > "$work/expected"
printf '%s\n' usr/share/doc/grindo-molax/changelog.gz usr/share/doc/grindo-molax/copyright >> "$work/expected"
sort -o "$work/expected" "$work/expected"
mkdir "$work/deb"
dpkg-deb -x "$deb" "$work/deb"
(cd "$work/deb" && find . -type f -printf '%P\n' | sort) > "$work/packaged"
diff -u "$work/expected" "$work/packaged" ||
  fail "the package does not hold what the install rules install (- missing, + extra)"
shared=$work/rules/grindo/share/grindo-molax
data_files=$(find "$shared" -maxdepth 1 -type f | wc -l)
while IFS= read -r file; do
  cmp -s "$shared/$file" "$work/deb/usr/share/grindo-molax/$file" ||
    fail "the packaged $file differs from the one the build made"
done < <(cd "$shared" && find . -type f -printf '%P\n')
echo "contents: as the install rules say, with $data_files data files in /usr/share/grindo-molax"
[ -x "$work/deb/usr/games/grindo-molax" ] || fail "the launcher is not executable"
[ -x "$work/deb/usr/libexec/grindo-molax/grindo-molax" ] || fail "the game is not executable"
desktop-file-validate "$work/deb/usr/share/applications/grindo-molax.desktop" ||
  fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$work"/deb/usr/share/metainfo/*.metainfo.xml ||
  fail "appstreamcli rejects the AppStream record"
MANWIDTH=80 man --warnings -l "$work/deb/usr/share/man/man6/grindo-molax.6.gz" 2>&1 > /dev/null | grep . &&
  fail "the manual page does not format cleanly"
bash scripts/check-version.sh "$build" || fail "the versions differ"
version=$(sed -n 1p VERSION)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
  fail "the package's version is $(dpkg-deb -f "$deb" Version), VERSION says $version"

# ---------------------------------------------------------------- install
present=$(dpkg-query -W -f='${db:Status-Status}' grindo-molax 2>/dev/null)
if [ "$(id -u)" -ne 0 ]; then
  why="not run as root"
elif [ -n "$present" ] && [ "$present" != not-installed ]; then
  why="grindo-molax is on this machine already ($present): it is left alone"
elif [ "${GRINDO_PACKAGE_ROOT:-}" = scratch ]; then
  why="GRINDO_PACKAGE_ROOT=scratch"
fi
if [ -z "${why:-}" ]; then
  echo "installing into this machine with dpkg -i (root, no grindo-molax installed)"
else
  root=$work/root
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
  echo "note: installing into a throw-away root (dpkg --root), not this machine: $why"
fi
dpkg_cmd=(dpkg)
[ -n "$root" ] && dpkg_cmd+=(--root="$root" --force-not-root --force-depends --log=/dev/null)

# The folders the package puts files in, as they are before: after dpkg -r
# they must be as they were.
mapfile -t folders < <(cd "$work/deb" && find . -mindepth 1 -type d -printf '/%P\n' | sort)
snapshot() {
  for folder in "${folders[@]}"; do
    [ -e "$root$folder" ] && find "$root$folder" -printf '%p\n'
  done | sort -u
}
snapshot > "$work/before"

installed=yes
"${dpkg_cmd[@]}" -i "$deb" > "$work/dpkg-install.log" 2>&1 ||
  { cat "$work/dpkg-install.log"; fail "dpkg -i failed"; }
"${dpkg_cmd[@]}" -L grindo-molax | sort > "$work/listed"
launcher=$root/usr/games/grindo-molax
[ -x "$launcher" ] || fail "$launcher is not installed"

(cd "$out" && python3 -B "$here/installed_game_test.py" "$launcher" "$build/bin/grindo-replay" \
  "$root/usr/share/grindo-molax") || fail "the installed game did not run as it should"

"${dpkg_cmd[@]}" -r grindo-molax > "$work/dpkg-remove.log" 2>&1 ||
  { cat "$work/dpkg-remove.log"; fail "dpkg -r failed"; }
installed=''
while IFS= read -r path; do
  [ -f "$root$path" ] && fail "dpkg -r left $root$path"
done < "$work/listed"
snapshot > "$work/after"
diff -u "$work/before" "$work/after" || fail "dpkg -r did not leave the folders as they were"
echo "PASS: the package builds, is lintian-clean, installs, starts, quits and removes cleanly"
