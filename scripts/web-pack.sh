#!/usr/bin/env bash
# Writes the compressed copies of the site in OUT that its page fetches
# where the browser can decompress them (DecompressionStream), so that a
# first visit moves half the bytes on any static host, one that serves no
# Content-Encoding too:
#   OUT/data.pack.gz          every file of OUT/data/ and OUT/demos/ in one
#                             gzip'd pack: "grindo-molax pack 1\n", then per
#                             file "PATH\nSIZE\n" and its bytes
#   OUT/FILE.gz               the page's scripts, the program (grindo-molax.js
#                             and .wasm) and music/fluidsynth.js, each gzip'd
#                             (every .js at OUT's root but the service worker)
# The plain files stay beside them for browsers without it.
# Usage: scripts/web-pack.sh OUT
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 1 ]; then
  echo "usage: web-pack.sh OUT" >&2
  exit 2
fi
out=$1
# Every script at the site's root but the service worker (the page's, the
# program's), the program's WebAssembly and FluidSynth's module.
for path in "$out"/*.js "$out/grindo-molax.wasm" "$out/music/fluidsynth.js"; do
  [ "$(basename "$path")" = service-worker.js ] && continue
  gzip -9 -n -c "$path" >"$path.gz.part"
  mv "$path.gz.part" "$path.gz"
done
python3 - "$out" <<'PY'
import gzip, os, sys
out = sys.argv[1]
parts = [b"grindo-molax pack 1\n"]
for folder in ("data", "demos"):
    for name in sorted(os.listdir(os.path.join(out, folder))):
        path = os.path.join(out, folder, name)
        if not os.path.isfile(path) or name.endswith(".part"):
            continue
        with open(path, "rb") as f:
            data = f.read()
        parts.append(f"{folder}/{name}\n{len(data)}\n".encode())
        parts.append(data)
with open(os.path.join(out, "data.pack.gz.part"), "wb") as f:
    f.write(gzip.compress(b"".join(parts), compresslevel=9, mtime=0))
os.replace(os.path.join(out, "data.pack.gz.part"), os.path.join(out, "data.pack.gz"))
PY
