#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (about a few minutes).
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
bash scripts/build.sh
cd "${VEMO_BUILD_DIR:-build}"
ctest -j "$(nproc)" --output-on-failure --timeout 300
