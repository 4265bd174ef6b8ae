#!/usr/bin/env bash
# Builds the Debian package grindo-molax_VERSION_ARCH.deb from this tree, the
# way a packager does (dpkg-buildpackage -us -uc -b), in a scratch copy of the
# tree so that debhelper's build folders never land in it. The copy holds the
# tree as it is now: the files git tracks and the new ones it does not ignore.
#
# Usage: scripts/build-deb.sh [OUT_DIR, default build-deb]
# DEB_BUILD_OPTIONS is passed on: "nocheck" builds only the game and its data
# files and runs no test (the build then takes a third of the time).
# Leaves in OUT_DIR the .deb (and its -dbgsym twin with the debugging symbols),
# the .changes and .buildinfo files, and build.log; prints the .deb's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mkdir -p "${1:-build-deb}" && cd "${1:-build-deb}" && pwd)
version=$(sed -n 1p VERSION)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

source_dir=$scratch/grindo-molax-$version
mkdir "$source_dir"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      [ -e "$file" ] && printf '%s\0' "$file"
    done | tar --null -T - -cf - | tar -xf - -C "$source_dir"
else
  tar --exclude='./build' --exclude='./build-*' --exclude='./*.configure.log' -cf - . |
    tar -xf - -C "$source_dir"
fi

rm -f "$out"/grindo-molax_* "$out"/grindo-molax-dbgsym_*
echo "building grindo-molax $version for $arch in $source_dir (log: $out/build.log)"
if ! (cd "$source_dir" && dpkg-buildpackage -us -uc -b -j"$(nproc)") > "$out/build.log" 2>&1; then
  tail -n 60 "$out/build.log"
  echo "dpkg-buildpackage failed (whole log: $out/build.log)"
  exit 1
fi
mv "$scratch"/grindo-molax_"$version"_* "$scratch"/grindo-molax-dbgsym_"$version"_* "$out"/
deb=$out/grindo-molax_${version}_${arch}.deb
[ -f "$deb" ] || { echo "dpkg-buildpackage made no $deb"; exit 1; }
echo "$deb"
