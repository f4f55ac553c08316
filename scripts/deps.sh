#!/usr/bin/env bash
# Installs the Debian packages that are missing.
#   deps.sh run    what building and running the program needs
#   deps.sh test   that, plus what the tests need
#   deps.sh shot   that, plus Xvfb and ImageMagick for the README screenshot
# As root it installs them with apt-get; otherwise it prints the apt-get line
# and stops.
set -eu
what=${1:-run}
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev libfluidsynth-dev fluid-soundfont-gm
      librtmidi-dev libsdl2-dev libsndfile1-dev libpulse-dev)
case "$what" in
  run) ;;
  test) pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev pulseaudio pulseaudio-utils clang libclang-rt-14-dev
              xvfb xauth xdotool) ;;
  shot) pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth imagemagick) ;;
  *) echo "usage: $0 run|test|shot" >&2; exit 2 ;;
esac
[ "$what" = test ] && pkgs+=(jackd2 libjack-jackd2-dev)  # a JACK server for the external MIDI port tests

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages. Install them as root with:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
