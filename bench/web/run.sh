#!/usr/bin/env bash
# The web build's benchmark (bench/web/web_bench.js): builds the site with
# scripts/build-web.sh unless SITE already holds one, then measures it in
# headless Chromium. Usage: bench/web/run.sh [SITE [RUNS [SECONDS]]]
set -euo pipefail
cd "$(dirname "$0")/../.."
site=${1:-build/web}
if [ ! -f "$site/index.html" ]; then
  bash scripts/build-web.sh "$site"
fi
modules=$(bash scripts/web-npm.sh)
NODE_PATH=$modules timeout 600 node bench/web/web_bench.js --site "$site" \
  --runs "${2:-5}" --seconds "${3:-10}"
