#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package vemo-piano_VERSION_ARCH.deb in the project folder:
# installs what is missing (and dpkg-dev for dpkg-shlibdeps), builds the
# program for /usr in build-deb/ (or $VEMO_DEB_BUILD_DIR) and packs it with
# CPack. Install it with: sudo apt-get install ./vemo-piano_*.deb
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh package
dir=${VEMO_DEB_BUILD_DIR:-build-deb}
VEMO_BUILD_DIR="$dir" bash scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVEMO_BUILD_TESTS=OFF -DVEMO_BUILD_BENCH=OFF vemo-piano
(cd "$dir" && cpack -G DEB -B "$PWD/packages")
cp "$dir"/packages/vemo-piano_*.deb .
ls -1 vemo-piano_*.deb
