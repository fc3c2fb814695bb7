# Desktop integration and the Debian package: the icon in its sizes (made from the one SVG source at
# build time), the .desktop entry, the AppStream metainfo, install rules, and CPack's .deb.
#
#   cmake --install build/cmake --prefix /usr --strip     # install by hand
#   (cd build/cmake && cpack)                              # build/cmake/kivo-finanzas_1.0.0_amd64.deb

include(GNUInstallDirs)

set(KIVO_APP_ID "ve.kivo.Vorediva")
set(KIVO_EXE_TARGET "kivo-vorediva" CACHE STRING "The application's executable target")
set(KIVO_ICON_DIR "${CMAKE_SOURCE_DIR}/host/icons")
set(KIVO_ICON_SVG "${KIVO_ICON_DIR}/${KIVO_APP_ID}.svg")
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

if(TARGET ${KIVO_EXE_TARGET})
  install(TARGETS ${KIVO_EXE_TARGET} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
else()
  message(WARNING "packaging: no target '${KIVO_EXE_TARGET}'; the package will lack the executable")
endif()
install(FILES "${KIVO_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${KIVO_ICON_DIR}/${KIVO_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${KIVO_ICON_DIR}/${KIVO_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The .deb. hicolor's icon cache and the desktop database are refreshed by Debian's own triggers
# on these folders, so the package needs no maintainer scripts.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kivo-finanzas")
set(CPACK_PACKAGE_VERSION "1.0.0")
set(CPACK_PACKAGE_VENDOR "kivo")
set(CPACK_PACKAGE_CONTACT "kivo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "KIVO Vorediva Personales")
set(CPACK_PACKAGE_DESCRIPTION
    "Personal finances in dollars and bolívares: movements, monthly envelopes, savings goals,\nIOUs and a hand-set exchange rate, with automatic backups on disk.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "kivo")
# What the executable links against (tests/e2e/package checks each NEEDED library is covered),
# at the versions of Debian 12 it is built on.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 12), libglib2.0-0 (>= 2.74), libgtk-4-1 (>= 4.8), libwebkitgtk-6.0-4 (>= 2.40), libjavascriptcoregtk-6.0-1 (>= 2.40), libsoup-3.0-0 (>= 3.0), libbrotli1 (>= 1.0.9)")
# The interface's icons are emoji: without a colour emoji font they show as empty boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
include(CPack)

# The package installed on this machine and its binary started (root only; skips itself otherwise).
if(KIVO_TESTS AND TARGET ${KIVO_EXE_TARGET})
  kivo_add_display_test(package-deb tests/e2e/package/vitest.config.ts 600 "KIVO_BUILD_DIR=${CMAKE_BINARY_DIR}")
endif()
