#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from its data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
cd build/bin
exec ./grindo-molax
