# Desktop integration and the Debian package: the icon in its sizes (made from the one SVG source at
# build time), the .desktop entry, the AppStream metainfo, install rules, and CPack's .deb.
#
#   cmake --install build/cmake --prefix /usr --strip     # install by hand
#   (cd build/cmake && cpack)                              # build/cmake/kivo-finanzas_<version>_amd64.deb

include(GNUInstallDirs)

# Names, version and identifier come from CMakeLists.txt; installed files are named by the identifier.
set(KIVO_ICON_DIR "${CMAKE_SOURCE_DIR}/host/icons")
set(KIVO_ICON_SVG "${KIVO_ICON_DIR}/app.svg")
set(KIVO_ICON_SIZES 16 32 48 64 128 256)

# rsvg-convert (librsvg2-bin) renders the paths of the SVG; the K is a path, so no font is involved.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install librsvg2-bin (scripts/deps does)")
endif()

set(_kivo_pngs "")
foreach(size IN LISTS KIVO_ICON_SIZES)
  set(_dir "${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps")
  set(_png "${_dir}/${KIVO_APP_ID}.png")
  add_custom_command(
    OUTPUT "${_png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_dir}"
    COMMAND "${RSVG_CONVERT}" --width=${size} --height=${size} --keep-aspect-ratio
            --output "${_png}" "${KIVO_ICON_SVG}"
    DEPENDS "${KIVO_ICON_SVG}"
    COMMENT "Icon ${size}x${size}"
    VERBATIM)
  list(APPEND _kivo_pngs "${_png}")
  install(FILES "${_png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(kivo-icons ALL DEPENDS ${_kivo_pngs})

set(_kivo_desktop "${CMAKE_BINARY_DIR}/share/${KIVO_APP_ID}.desktop")
set(_kivo_metainfo "${CMAKE_BINARY_DIR}/share/${KIVO_APP_ID}.metainfo.xml")
configure_file("${KIVO_ICON_DIR}/app.desktop.in" "${_kivo_desktop}" @ONLY)
configure_file("${KIVO_ICON_DIR}/app.metainfo.xml.in" "${_kivo_metainfo}" @ONLY)

install(TARGETS ${KIVO_EXE_NAME} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${KIVO_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${KIVO_APP_ID}.svg")
install(FILES "${_kivo_desktop}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_kivo_metainfo}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# What Debian asks of every package: the copyright of all it ships (our code, and the React and
# fonts the bundle embeds), the changelog and a manual page, compressed as dpkg tools do (-9n).
find_program(GZIP gzip REQUIRED)
set(_kivo_man "${CMAKE_BINARY_DIR}/share/${KIVO_EXE_NAME}.1")
configure_file("${CMAKE_SOURCE_DIR}/packaging/app.1.in" "${_kivo_man}" @ONLY)
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/share/changelog.gz" "${_kivo_man}.gz"
  COMMAND "${GZIP}" -9n -c "${CMAKE_SOURCE_DIR}/packaging/changelog" > "${CMAKE_BINARY_DIR}/share/changelog.gz"
  COMMAND "${GZIP}" -9n -c "${_kivo_man}" > "${_kivo_man}.gz"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog" "${_kivo_man}"
  COMMENT "Compressing the changelog and the manual page")
add_custom_target(kivo-docs ALL DEPENDS "${CMAKE_BINARY_DIR}/share/changelog.gz" "${_kivo_man}.gz")
set(_kivo_doc "${CMAKE_INSTALL_DATADIR}/doc/${KIVO_PACKAGE_NAME}")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${CMAKE_BINARY_DIR}/share/changelog.gz"
        DESTINATION "${_kivo_doc}")
install(FILES "${_kivo_man}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# The .deb. hicolor's icon cache and the desktop database are refreshed by Debian's own triggers
# on these folders, so the package needs no maintainer scripts.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "${KIVO_PACKAGE_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(KIVO_MAINTAINER "KIVO <desarrollo@kivo.ve>")
set(CPACK_PACKAGE_VENDOR "KIVO")
set(CPACK_PACKAGE_CONTACT "${KIVO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Personal finances in dollars and bolívares: movements, monthly envelopes,\nsavings goals, IOUs and a hand-set exchange rate, with automatic backups\non disk.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KIVO_MAINTAINER}")
# What the executable links against (tests/e2e/package checks each NEEDED library is covered),
# at the versions of Debian 12 it is built on.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 12), libglib2.0-0 (>= 2.74), libgtk-4-1 (>= 4.8), libwebkitgtk-6.0-4 (>= 2.40), libjavascriptcoregtk-6.0-1 (>= 2.40), libsoup-3.0-0 (>= 3.0), libbrotli1 (>= 1.0.9), libsqlite3-0 (>= 3.40)")
# The interface's icons are emoji: without a colour emoji font they show as empty boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
include(CPack)

# The package installed on this machine and its binary started (root only; skips itself otherwise).
if(KIVO_TESTS)
  kivo_add_display_test(package-deb tests/e2e/package/vitest.config.ts 600 "KIVO_BUILD_DIR=${CMAKE_BINARY_DIR}")
endif()
