# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in a build folder configured for /usr
# (scripts/package.sh) gives vemo-piano_VERSION_ARCH.deb. Its Depends come
# from the libraries the program links (dpkg-shlibdeps) and the SoundFont it
# needs; the copyright, the changelog and the compressed manual page
# are added to what `cmake --install` puts in the package (packaging/debian.cmake).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vemo-piano)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Vemo Piano And Drum developers")
set(CPACK_PACKAGE_CONTACT "Vemo Piano And Drum developers <vemo-piano@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "on-screen piano and drum pads with a melody looper")
# The long description, in paragraphs; CPack indents it as Debian's control file wants.
set(CPACK_PACKAGE_DESCRIPTION "Vemo Piano And Drum shows a piano of 37 keys and a kit of 16 drum pads
that sound through an embedded General MIDI synthesizer (FluidSynth) or an
external MIDI port. They are played with the mouse, the computer keyboard,
a joystick or a MIDI keyboard.

Two melody tracks record what is played and loop it; melodies go out to and
come in from MIDI files and render to WAVE files. A wave recorder captures
what the synthesizer plays, or a source of the sound server, to a WAVE file.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vemo-piano.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The General MIDI SoundFont the synthesizer plays by default; any package
# that gives /usr/share/sounds/sf2/default-GM.sf2 serves.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fluid-soundfont-gm | timgm6mb-soundfont")
# A sound server for the synthesizer's own stream and the wave recorder (FluidSynth's
# ALSA output serves without one), and a smaller SoundFont it can play.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "musescore-general-soundfont-small")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/;/\\\\.git/")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/packaging/debian.cmake")
set(CPACK_VEMO_PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")
include(CPack)
