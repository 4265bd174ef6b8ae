#!/usr/bin/env bash
# Installs the browser build's npm packages (web/package.json, pinned by
# web/package-lock.json) into DIR/node_modules, default build/web-npm:
# FluidSynth compiled to WebAssembly for the site, playwright-core for the
# browser tests and the web benchmark. Nothing is installed when DIR already
# holds what the lock file names. Prints DIR/node_modules.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/web-npm}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
if ! command -v npm >/dev/null; then
  echo "web-npm: npm is missing (bash scripts/install-deps.sh installs it)" >&2
  exit 1
fi
stamp="$dir/installed-lock.json"
if [ -d "$dir/node_modules" ] && cmp -s web/package-lock.json "$stamp"; then
  echo "$dir/node_modules"
  exit 0
fi
cp web/package.json web/package-lock.json "$dir/"
rm -f "$stamp"
# No package of ours runs an install script; js-synthesizer's engines field asks
# for a newer Node.js than its files (which run in the browser) need.
npm ci --prefix "$dir" --ignore-scripts --no-audit --no-fund --loglevel=error >&2
cp web/package-lock.json "$stamp"
echo "$dir/node_modules"
