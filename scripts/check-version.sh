#!/usr/bin/env bash
# Checks that every place showing the game's version agrees with the file
# VERSION (its first line the version, its second the day of the release):
# debian/changelog's newest entry, and, given a configured build tree, the
# CMake project, the generated header app/options/version.h, the AppStream record and
# the manual page written from it.
#
# Usage: scripts/check-version.sh [BUILD_DIR [C++ compiler]]
# Exit codes: 0 all agree, 1 something differs (each difference is named).
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-}
cxx=${2:-}
status=0

differs() {
  echo "FAIL: $*"
  status=1
}

version=$(sed -n 1p VERSION)
day=$(sed -n 2p VERSION)
[[ $version =~ ^[0-9]+\.[0-9]+(\.[0-9]+)?$ ]] || differs "VERSION: '$version' is no version"
[[ $day =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || differs "VERSION: '$day' is no day"

# The newest entry: "grindo-molax (VERSION) ..." and its " -- name  date" line.
entry=$(sed -n '1s/^grindo-molax (\([^)]*\)).*/\1/p' debian/changelog)
[ "$entry" = "$version" ] ||
  differs "debian/changelog's newest entry is version '$entry', VERSION says '$version'"
stamp=$(sed -n '/^ -- /{s/^ -- .*>  //p;q}' debian/changelog)
entry_day=$(date -u -d "$stamp" +%F 2>/dev/null)
[ "$entry_day" = "$day" ] ||
  differs "debian/changelog's newest entry is of '$stamp', VERSION says $day"

if [ -n "$build" ]; then
  cached=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  [ "$cached" = "$version" ] || differs "the CMake project's version is '$cached'"
  header=$build/generated/app/options/version.h
  grep -qxF "inline constexpr const char* kGameVersion = \"$version\";" "$header" ||
    differs "$header does not give kGameVersion \"$version\""
  if [ -n "$cxx" ]; then
    echo '#include "app/options/version.h"
static_assert(grindo::kGameVersion[0] != 0);' |
      "$cxx" -std=c++20 -fsyntax-only -I "$build/generated" -x c++ - ||
      differs "$header does not compile"
  fi
  metainfo=$build/dist/org.example.grindo_molax.metainfo.xml
  grep -qF "<release version=\"$version\" date=\"$day\"/>" "$metainfo" ||
    differs "$metainfo names no release $version of $day"
  manual=$build/dist/grindo-molax.6
  grep -qxF ".TH GRINDO\\-MOLAX 6 \"$day\" \"Grindo Molax $version\" \"Games\"" "$manual" ||
    differs "$manual is not headed with version $version of $day"
fi

[ $status -eq 0 ] && echo "PASS: version $version of $day everywhere"
exit $status
