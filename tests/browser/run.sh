#!/usr/bin/env bash
# The browser tests: builds the web site once (scripts/build-web.sh into
# build/web-test-site, GRINDO_WEB_SITE to change), then runs every case of
# cases/ (through run_cases.js) in headless Chromium, then the core cases in
# Firefox ESR (headless, WebDriver BiDi) and WebKitGTK (WebKitWebDriver on a
# private Xvfb), one browser each.
# NATIVE is the desktop tree whose replay tool, program and music renderer
# the pages are compared with (default build; it must be built). Extra
# arguments go to run_cases.js (--only NAME, --keep DIR).
# Usage: tests/browser/run.sh [NATIVE] [run_cases.js options...]
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build}
shift || true
site=${GRINDO_WEB_SITE:-build/web-test-site}
for tool in grindo-replay grindo-molax music_render_wav make_share_link; do
  if [ ! -x "$native/bin/$tool" ]; then
    echo "browser tests: $native/bin/$tool is missing (build the desktop tree first)" >&2
    exit 1
  fi
done
GRINDO_NATIVE_BUILD=$native bash scripts/build-web.sh "$site"
modules=$(bash scripts/web-npm.sh)
# Every wait inside is bounded; this bounds the whole step as well.
# Each engine runs whatever became of the one before.
status=0
for engine in chromium firefox webkit; do
  limit=300
  if [ "$engine" = chromium ]; then
    limit=900
  fi
  NODE_PATH=$modules timeout $limit node tests/browser/run_cases.js \
    --site "$site" --native "$native" --engine $engine "$@" || status=1
done
exit $status
