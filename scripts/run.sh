#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program (nothing else) and starts it.
#   run.sh [program options, e.g. --portable]
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
bash scripts/build.sh vemo-piano
exec "${VEMO_BUILD_DIR:-build}/vemo-piano" "$@"
