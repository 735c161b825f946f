# Installs the program like a desktop game (executable, desktop entry, hicolor icons, AppStream
# metainfo, manual page, copyright and changelog) and describes its Debian package for CPack.
include(GNUInstallDirs)

set(VARNOK_RELEASE_DATE 2026-12-18)
set(VARNOK_PACKAGE_MAINTAINER "Varnok maintainers <maintainers@varnok.example>" CACHE STRING
  "Maintainer of the Debian package, as: name <address>")

# Debian keeps games in /usr/games, which is on every user's search path there.
install(TARGETS varnok RUNTIME DESTINATION games)
# A stripped install (as CPack makes it) also drops the compiler's notes, as Debian's own strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/varnok\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${CMAKE_SOURCE_DIR}/data/${VARNOK_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${VARNOK_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/varnok-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${VARNOK_APP_ID}.png)
endforeach()

# The manual page lists the build settings this copy was made with, each value escaped for roff.
set(VARNOK_MAN_SETTINGS "")
foreach(setting VARNOK_PRIMARY_URL VARNOK_FALLBACK_URL VARNOK_STATS_RELAY VARNOK_STATS_SERVICE
                VARNOK_STATS_SITE_ID VARNOK_HOST_KEYWORD VARNOK_SHOP_KEYWORD VARNOK_OWNSITE_KEYWORD
                VARNOK_APP_TITLE)
  string(REPLACE "\\" "\\e" value "${${setting}}")
  string(REPLACE "-" "\\-" value "${value}")
  string(APPEND VARNOK_MAN_SETTINGS ".TP\n.B ${setting}\n\\&${value}\n")
endforeach()

# Debian wants manual pages and changelogs compressed with gzip -9, without name or time stamp.
set(varnok_doc_dir ${CMAKE_BINARY_DIR}/doc)
configure_file(${CMAKE_SOURCE_DIR}/data/varnok.6.in ${varnok_doc_dir}/varnok.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/changelog ${varnok_doc_dir}/changelog COPYONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${varnok_doc_dir}/varnok.6.gz ${varnok_doc_dir}/changelog.gz
  COMMAND ${GZIP} -9nkf varnok.6 changelog
  DEPENDS ${varnok_doc_dir}/varnok.6 ${varnok_doc_dir}/changelog
  WORKING_DIRECTORY ${varnok_doc_dir} VERBATIM)
add_custom_target(varnok_docs ALL DEPENDS ${varnok_doc_dir}/varnok.6.gz ${varnok_doc_dir}/changelog.gz)
install(FILES ${varnok_doc_dir}/varnok.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/data/copyright ${varnok_doc_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME varnok)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnok)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varnok")
set(CPACK_PACKAGE_CONTACT "${VARNOK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for the Varnok browser game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description, after the synopsis line; each line stays under 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Varnok shows the game's pages in one skinned window without a system frame,
with its own title bar and window buttons and an address strip. It finds a
content server that answers, keeps the game's pages from showing dialogs, and
opens shop, payment and the maker's own links in the user's web browser. Its
settings panel for the game's auto-play assistant keeps its choices for the
session only, and nothing in the program acts on them.]=])
# The Chinese texts of the window need a CJK font; the libraries come from dpkg-shlibdeps when
# it is there, else from the list below.
set(varnok_font_dependency "fonts-wqy-zenhei | fonts-arphic-uming | fonts-noto-cjk")
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${varnok_font_dependency}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libgtkmm-3.0-1v5, libgtk-3-0, libwebkit2gtk-4.1-0, libcurl4, libsoup-3.0-0, libx11-6, ${varnok_font_dependency}")
endif()
include(CPack)
