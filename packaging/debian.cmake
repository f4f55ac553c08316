# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack once the program is installed into the package's tree, before
# the .deb is made: what Debian asks of every package beyond the program's own
# files.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(EXISTS "${root}/usr")
  set(usr "${root}/usr")
else()
  # Older CPack puts the tree one level lower.
  file(GLOB usr LIST_DIRECTORIES true "${root}/*/usr")
endif()
set(doc "${usr}/share/doc/vemo-piano")
set(man "${usr}/share/man/man1")

# The licence is in the copyright file, as Debian lays it out.
file(REMOVE "${doc}/LICENSE")
configure_file("${CPACK_VEMO_PACKAGING_DIR}/copyright" "${doc}/copyright" COPYONLY)

# Compressed with no name or time inside, as dh_compress does.
function(vemo_gzip from to)
  execute_process(COMMAND gzip -9 -n -c "${from}" OUTPUT_FILE "${to}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${from} failed")
  endif()
endfunction()
string(TIMESTAMP when "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND date -u -R -d "@$ENV{SOURCE_DATE_EPOCH}" OUTPUT_VARIABLE when OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
file(READ "${CPACK_VEMO_PACKAGING_DIR}/changelog.in" changelog)
string(REPLACE "@VERSION@" "${CPACK_PACKAGE_VERSION}" changelog "${changelog}")
string(REPLACE "@DATE@" "${when}" changelog "${changelog}")
# The project is its own upstream: a native package, whose changelog is changelog.gz.
file(WRITE "${CPACK_TEMPORARY_DIRECTORY}/changelog" "${changelog}")
vemo_gzip("${CPACK_TEMPORARY_DIRECTORY}/changelog" "${doc}/changelog.gz")
file(REMOVE "${CPACK_TEMPORARY_DIRECTORY}/changelog")
vemo_gzip("${man}/vemo-piano.1" "${man}/vemo-piano.1.gz")
file(REMOVE "${man}/vemo-piano.1")
# Files are read by everyone, written by root, as dpkg expects.
execute_process(COMMAND chmod -R u=rwX,go=rX "${usr}")
execute_process(COMMAND chmod 0755 "${usr}/bin/vemo-piano")
