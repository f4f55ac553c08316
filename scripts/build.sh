#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures build/ (or $VEMO_BUILD_DIR) and builds it.
#   build.sh [-DNAME=VALUE ...] [TARGET ...]
# The -D settings configure the folder again; without TARGET it builds
# everything that is configured (the tests and benchmarks only when GoogleTest
# and Google Benchmark are installed, or when asked for with
# -DVEMO_BUILD_TESTS=ON / -DVEMO_BUILD_BENCH=ON).
set -eu
cd "$(dirname "$0")/.."
dir=${VEMO_BUILD_DIR:-build}
settings=()
targets=()
for a in "$@"; do
  case "$a" in
    -D*) settings+=("$a") ;;
    *) targets+=(--target "$a") ;;
  esac
done
if [ ! -f "$dir/CMakeCache.txt" ]; then
  gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  cmake -S . -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${settings[@]}"
elif [ ${#settings[@]} -gt 0 ]; then
  cmake -S . -B "$dir" "${settings[@]}"
fi
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
