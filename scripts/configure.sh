# shellcheck shell=bash
# The configure-and-log step of every build tree of ours, sourced by the
# build scripts:
#   configure_tree [--with LAUNCHER] DIR [cmake options...]
# configures DIR from this source tree (the current folder) as a
# RelWithDebInfo tree with warnings as errors (options given after those
# win), its output in DIR.configure.log; a failed configure prints the log
# and ends the script. LAUNCHER runs cmake (emcmake for emscripten).
configure_tree() {
  local launcher=()
  if [ "$1" = --with ]; then
    launcher=("$2")
    shift 2
  fi
  local dir=$1
  shift
  mkdir -p "$(dirname "$dir")"
  "${launcher[@]}" cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRINDO_WERROR=ON "$@" \
    > "$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log"
    exit 1
  }
}
