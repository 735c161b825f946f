# The system code (startup/, mainwindow/, browser/, settings/, util/) is one library that sees only
# the project's own headers and one generated settings header: GTK, WebKit and curl stay inside
# platform/. Tests build a second copy of it with their own settings (ports, keywords).

set(VARNOK_SYSTEM_SOURCES "" CACHE INTERNAL "")
macro(varnok_system_sources)
  foreach(source ${ARGN})
    list(APPEND VARNOK_SYSTEM_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endforeach()
  set(VARNOK_SYSTEM_SOURCES "${VARNOK_SYSTEM_SOURCES}" CACHE INTERNAL "")
endmacro()

function(varnok_settings_header target dir)
  cmake_parse_arguments(S "" "PRIMARY_URL;FALLBACK_URL;STATS_RELAY;STATS_SERVICE;STATS_SITE_ID;HOST_KEYWORD;SHOP_KEYWORD;OWNSITE_KEYWORD;APP_TITLE" "" ${ARGN})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/settings.h.in ${dir}/varnok/settings.h @ONLY)
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${dir})
endfunction()

function(varnok_system_library target settings_target)
  add_library(${target} STATIC ${VARNOK_SYSTEM_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${settings_target} varnok_platform)
endfunction()
