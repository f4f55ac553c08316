#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
bash scripts/build.sh
exec "${VEMO_BUILD_DIR:-build}/vemo-piano" "$@"
