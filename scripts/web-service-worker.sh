#!/usr/bin/env bash
# Writes OUT/service-worker.js for the site in OUT: the worker of
# platform/web/site/service-worker.js.in with every file of the site (but
# itself) and its SHA-256, and the site's version, a digest of that list, so
# that any changed file makes a new version that replaces the old one whole.
# The compressed copies are written first (web-pack.sh), so that a data
# file replaced in OUT/data/ reaches the page too.
# Usage: scripts/web-service-worker.sh OUT
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 1 ]; then
  echo "usage: web-service-worker.sh OUT" >&2
  exit 2
fi
out=$1
bash scripts/web-pack.sh "$out"
listing=$(cd "$out" && find . -type f ! -name service-worker.js ! -name '*.part' -printf '%P\n' |
  LC_ALL=C sort | xargs -d '\n' sha256sum)
version=$(printf '%s\n' "$listing" | sha256sum | cut -c1-16)
files=$(printf '%s\n' "$listing" | awk 'BEGIN { printf "[\n" }
  { printf "  [\"%s\", \"%s\"],\n", substr($0, 67), $1 }
  END { printf "]" }')
template=platform/web/site/service-worker.js.in
{
  sed -n '1,/@GRINDO_SITE_FILES@/p' "$template" | sed '$d' | sed "s/@GRINDO_SITE_VERSION@/$version/"
  echo "const files = $files;"
  sed -n '/@GRINDO_SITE_FILES@/,$p' "$template" | sed '1d'
} >"$out/service-worker.js.part"
mv "$out/service-worker.js.part" "$out/service-worker.js"
