#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing.
#   deps.sh run    what building and running the program needs
#   deps.sh test   that, plus what the tests and benchmarks need
#   deps.sh shot   that, plus Xvfb and ImageMagick for the README screenshot
#   deps.sh icons  rsvg-convert, to draw the icon's PNGs again
#   deps.sh package that of run, plus what the Debian package is made with
#   deps.sh peers  that of test, plus the programs the benchmarks measure
#                  side by side with this one (VMPK and a bare fluidsynth)
# As root it installs them with apt-get; otherwise it prints the apt-get line
# and stops.
set -eu
what=${1:-run}
# One package a line.
run=(
  cmake
  ninja-build
  g++
  pkg-config
  qt6-base-dev
  # lupdate and lrelease, and CMake's qt_add_translations, for the windows' texts in other languages
  qt6-l10n-tools
  qt6-tools-dev
  # Qt's own words (Yes, Cancel, the file dialog) in German and Spanish
  qt6-translations-l10n
  libfluidsynth-dev
  fluid-soundfont-gm
  librtmidi-dev
  # JACK 2's development files: apt would otherwise pick JACK 1's libjack-dev
  # for RtMidi, and a JACK 2 program (jackd2, VMPK) installed later removes it.
  libjack-jackd2-dev
  # ALSA's sequencer, asked directly whether it is there before MIDI input tries it
  libasound2-dev
  libsdl2-dev
  libsndfile1-dev
  # the sound server's client library: the synthesizer's stream and the wave recorder's capture
  libpulse-dev
  # the font configuration, read on a thread of its own while the program starts
  libfontconfig-dev
  # the X connection, tried before the window opens on a display that may not answer
  libxcb1-dev
  # the system bus, where RealtimeKit grants an ordinary user real-time priority
  libdbus-1-dev
)
test=(
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  pulseaudio
  pulseaudio-utils
  clang
  libclang-rt-14-dev
  # LeakSanitizer's library, preloaded into a test
  liblsan0
  xvfb
  xauth
  xdotool
  # a window manager for the tests of the secondary windows, and its remote control
  openbox
  wmctrl
  x11-utils
  desktop-file-utils
  appstream
  # a JACK server for the external MIDI port tests
  jackd2
  # an SF3 SoundFont (samples in Ogg Vorbis), heard by the Sound Settings tests
  musescore-general-soundfont-small
  # an independent reader and writer of Standard MIDI Files for the export and import tests
  python3-mido
  # RealtimeKit on a private system bus, with the polkitd it asks, for the real-time priority tests
  dbus-daemon
  rtkit
  polkitd
  # setpriv, prlimit and unshare: those tests run the program as an ordinary user without rtprio
  util-linux
  # the package's test: dpkg-shlibdeps for its Depends, lintian for its checks
  dpkg-dev
  lintian
  # the accessibility bus and its registry, read through pyatspi on a session bus of the test's own
  at-spi2-core
  python3-pyatspi
  dbus-x11
)
package=(
  dpkg-dev
  file
)
shot=(
  xvfb
  xauth
  imagemagick
)
icons=(
  librsvg2-bin
)
peers=(
  vmpk
  fluidsynth
  # a private PipeWire for the benchmarks' VEMO_BENCH_SERVER=pipewire (scripts/test-pipewire.sh):
  # the daemon, its session manager, its PulseAudio server, and the bus WirePlumber needs
  pipewire
  wireplumber
  pipewire-pulse
  dbus-daemon
)
case "$what" in
  run) pkgs=("${run[@]}") ;;
  test) pkgs=("${run[@]}" "${test[@]}") ;;
  shot) pkgs=("${run[@]}" "${shot[@]}") ;;
  icons) pkgs=("${icons[@]}") ;;
  package) pkgs=("${run[@]}" "${package[@]}") ;;
  peers) pkgs=("${run[@]}" "${test[@]}" "${peers[@]}") ;;
  *) echo "usage: $0 run|test|shot|icons|package|peers" >&2; exit 2 ;;
esac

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
