#!/usr/bin/env bash
# Serves the web site that scripts/build-web.sh wrote (default build/web/)
# on http://127.0.0.1:8000/ (PORT to change it), for this machine only.
# Usage: scripts/serve-web.sh [SITE]
set -euo pipefail
site=
if [ $# -ge 1 ]; then
  site=$(realpath -m -- "$1")
fi
cd "$(dirname "$0")/.."
site=${site:-build/web}
port=${PORT:-8000}
if [ ! -f "$site/index.html" ]; then
  echo "serve-web: no site in $site (bash scripts/build-web.sh writes it)" >&2
  exit 1
fi
echo "serve-web: http://127.0.0.1:$port/ (Ctrl-C ends it)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
