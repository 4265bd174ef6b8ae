#!/usr/bin/env bash
# Builds the game for a browser page and writes it as a static site to OUT
# (default build/web/): index.html at its root, the program (grindo-molax.js
# and .wasm) and the page's script beside it, the data files in data/, the
# demos in demos/, the music's synthesizer in music/ and the sound font with
# its licence in soundfont/, the web app manifest and its icons, and the
# service worker that keeps this build of the site for offline play. Any
# static web server can serve the folder.
#
# The data files are made by the asset maker. Without GRINDO_NATIVE_BUILD
# it is built in a tree of its own, build/web-assets (GRINDO_ASSETS_TREE),
# configured with GRINDO_ASSETS_ONLY: it needs no GTest, SDL2 or FluidSynth.
# With GRINDO_NATIVE_BUILD the desktop tree there makes them (configured
# first when it is not yet), as the browser tests, which compare the page
# with that tree's programs, do. The program is built by emscripten in
# build/web-tree (GRINDO_WEB_TREE).
# Usage: scripts/build-web.sh [OUT]
set -euo pipefail
# OUT is taken from where the script was started; the default lies in the tree.
out=
if [ $# -ge 1 ]; then
  out=$(realpath -m -- "$1")
fi
cd "$(dirname "$0")/.."
source scripts/configure.sh
out=${out:-build/web}
native=${GRINDO_NATIVE_BUILD:-}
tree=${GRINDO_WEB_TREE:-build/web-tree}
jobs=$(nproc)
# emscripten's optimizer needs Debian's node modules, also when another
# Node.js comes first on PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

for tool in emcmake emcc; do
  if ! command -v "$tool" > /dev/null; then
    echo "build-web: $tool not found (bash scripts/install-deps.sh installs emscripten)" >&2
    exit 1
  fi
done

# The data files, from the desktop tree or the asset maker's own.
if [ -n "$native" ]; then
  if [ ! -f "$native/CMakeCache.txt" ]; then
    configure_tree "$native"
  fi
else
  native=${GRINDO_ASSETS_TREE:-build/web-assets}
  configure_tree "$native" -DGRINDO_ASSETS_ONLY=ON
fi
cmake --build "$native" --target game_data music_data web_icons grindo-soundfont-trim -j "$jobs"

# The program.
configure_tree --with emcmake "$tree" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-O2"
cmake --build "$tree" -j "$jobs"

# The site. Only what this script writes is replaced.
mkdir -p "$out/data" "$out/demos"
# The page's and the program's files, as cmake/GrindoWeb.cmake lists them.
while read -r file; do
  cp "$tree/web-site/$file" "$out/$file"
done < "$tree/web-site/site-files.txt"
grep -Ev '^[[:space:]]*(#|$)' assets/data_files.txt | while read -r _kind name; do
  cp "$native/bin/$name" "$out/data/$name"
done
cp "$native/bin/grindo-molax.png" "$out/grindo-molax.png"
cp "$native"/web-icons/*.png "$out/"
cp assets/demos/*.script "$out/demos/"
bash scripts/web-music-files.sh "$out" "$native/bin/grindo-soundfont-trim"
bash scripts/web-service-worker.sh "$out"
echo "build-web: the site is in $out (serve it with: bash scripts/serve-web.sh $out)"
