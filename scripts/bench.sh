#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs the benchmarks against a private PulseAudio server; the
# figures they print are written down in bench/README.md.
#   scripts/bench.sh [benchmark executable name ...]
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh peers
bash scripts/build.sh -DVEMO_BUILD_BENCH=ON
build=$(cd "${VEMO_BUILD_DIR:-build}" && pwd)
pulse="$build/pulse-bench"
bash scripts/test-pulse.sh start "$pulse"
trap 'bash scripts/test-pulse.sh stop "$pulse"' EXIT
export PULSE_SERVER="unix:$pulse/native" PULSE_RUNTIME_PATH="$pulse/runtime" SDL_AUDIODRIVER=pulseaudio
export QT_QPA_PLATFORM=offscreen
names=("$@")
[ ${#names[@]} -eq 0 ] && names=($(cd "$build/bench" && find . -type f -executable -name 'bench_*' -printf '%f\n' | sort))
for name in "${names[@]}"; do
  exe=$(find "$build/bench" -type f -executable -name "$name" | head -1)
  echo "== $name"
  "$exe"
done
