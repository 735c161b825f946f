# Installs the program like a desktop application (executable, desktop entry, hicolor icons,
# AppStream metainfo) and describes its Debian package for CPack.
include(GNUInstallDirs)

install(TARGETS varnok RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/${VARNOK_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${VARNOK_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/varnok-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${VARNOK_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnok)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varnok")
set(CPACK_PACKAGE_CONTACT "Varnok maintainers <maintainers@varnok.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop client for the Varnok browser game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Desktop client for the Varnok browser game\n Shows the game's pages in a single skinned window with its own embedded browser.")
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
