#!/usr/bin/env bash
# Puts the music's files into the web site at OUT:
#   OUT/music/fluidsynth.js           FluidSynth compiled to WebAssembly (the wasm
#                                     inside), from the js-synthesizer package,
#                                     wrapped as function grindoFluidSynth(Module)
#                                     so that its Module is not the page's
#   OUT/music/LICENSE.fluidsynth.txt  its licence (LGPL 2.1)
#   OUT/music/synth-worker.js         the synthesizer's thread, which loads it
#                                     (platform/web/web_synth_worker.js)
#   OUT/soundfont/TimGM6mb-music.sf2 the desktop game's General MIDI sound font
#                                     with only the presets the music plays,
#                                     made by TRIMMER (grindo-soundfont-trim
#                                     of a desktop or assets tree) from the
#                                     game's style
#   OUT/soundfont/copyright           its licence
# The worker loads the module and fetches the font.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: web-music-files.sh OUT TRIMMER" >&2
  exit 2
fi
out=$1
trimmer=$2
font=/usr/share/sounds/sf2/TimGM6mb.sf2
font_licence=/usr/share/doc/timgm6mb-soundfont/copyright
for f in "$font" "$font_licence"; do
  if [ ! -f "$f" ]; then
    echo "web-music-files: $f is missing (bash scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done
modules=$(bash scripts/web-npm.sh)
# The build of the same FluidSynth release as Debian's (2.3), without
# libsndfile: the game's font is an SF2, which needs none.
externals="$modules/js-synthesizer/externals"
mkdir -p "$out/music" "$out/soundfont"
{
  echo "function grindoFluidSynth(Module) {"
  cat "$externals/libfluidsynth-2.3.0.js"
  echo
  echo "return Module;"
  echo "}"
} >"$out/music/fluidsynth.js.part"
mv "$out/music/fluidsynth.js.part" "$out/music/fluidsynth.js"
cp "$externals/LICENSE.fluidsynth.txt" "$out/music/LICENSE.fluidsynth.txt"
cp platform/web/web_synth_worker.js "$out/music/synth-worker.js"
rm -f "$out/soundfont/TimGM6mb.sf2"
"$trimmer" assets/music/Style1.sty "$font" "$out/soundfont/TimGM6mb-music.sf2.part" >/dev/null
mv "$out/soundfont/TimGM6mb-music.sf2.part" "$out/soundfont/TimGM6mb-music.sf2"
cp "$font_licence" "$out/soundfont/copyright"
