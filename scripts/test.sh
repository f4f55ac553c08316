#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything with the tests and benchmarks
# and runs every test (a few minutes).
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
bash scripts/build.sh -DVEMO_BUILD_TESTS=ON -DVEMO_BUILD_BENCH=ON
cd "${VEMO_BUILD_DIR:-build}"
ctest -j "$(nproc)" --output-on-failure --timeout 300 --no-tests=error
