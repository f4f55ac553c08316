#!/usr/bin/env bash
# Configures and builds into build/ (or $VEMO_BUILD_DIR).
set -eu
cd "$(dirname "$0")/.."
dir=${VEMO_BUILD_DIR:-build}
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$dir" -j "$(nproc)"
