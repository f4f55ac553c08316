#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the program's icon at every size the desktop asks for, from
# resources/icons/vemo-piano.svg to resources/icons/vemo-piano-SIZE.png.
# Run after changing the drawing; the PNGs are kept in the repository.
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh icons
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" resources/icons/vemo-piano.svg -o "resources/icons/vemo-piano-$size.png"
done
echo "wrote resources/icons/vemo-piano-{16,22,24,32,48,64,128,256}.png"
