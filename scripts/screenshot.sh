#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a screenshot of the main window in a real X server (Xvfb) and writes
# docs/main-window.png, the picture in the README. Run after changing the window.
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh shot
bash scripts/build.sh vemo-piano
out=${1:-docs/main-window.png}
mkdir -p "$(dirname "$out")"
work=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null; rm -rf "$work"' EXIT
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 640x560x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
# A portable copy of the program in a scratch folder: the window shows the
# first start's settings, and the user's own files are not touched.
cp "${VEMO_BUILD_DIR:-build}/vemo-piano" "$work/"
DISPLAY=$display PULSE_SERVER=unix:/nonexistent "$work/vemo-piano" --portable &
app=$!
sleep 3
DISPLAY=$display import -window root -crop 521x485+59+37 +repage "$out"
echo "wrote $out"
