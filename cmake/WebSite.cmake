# The browser build's page: a folder of static files, build-web/site/, that any static web
# server (or a local folder server) serves as it is: index.html and the page's script from
# web/, the program as <command>.js and <command>.wasm, the wasm also precompressed (.gz)
# for servers that hand out such files themselves, the narration (fetched on the
# commentary's first playing), the icons, the web app manifest and the service worker that
# keeps the page for a start without the network. No server-side code.
#
# Run as a script (cmake -P, from the target below), this file writes the service worker with
# the page's version: TEPLOBEH_STAMP_SITE (the site folder), TEPLOBEH_STAMP_VERSION (the
# program's), TEPLOBEH_STAMP_TEMPLATE and TEPLOBEH_STAMP_FILES (the kept files, "|" between).
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED TEPLOBEH_STAMP_SITE)
  # The version is the program's and a hash of every kept file: any changed file on the
  # server is a new version to the browsers that have the page.
  string(REPLACE "|" ";" _kept "${TEPLOBEH_STAMP_FILES}")
  set(_hashes "")
  set(TEPLOBEH_SITE_FILES "")
  foreach(_file IN LISTS _kept)
    file(SHA256 ${TEPLOBEH_STAMP_SITE}/${_file} _hash)
    string(APPEND _hashes "${_file} ${_hash}\n")
    string(APPEND TEPLOBEH_SITE_FILES "'${_file}', ")
  endforeach()
  string(REGEX REPLACE ", $" "" TEPLOBEH_SITE_FILES "${TEPLOBEH_SITE_FILES}")
  string(SHA256 _all "${_hashes}")
  # Twelve hex digits: enough for versions to differ, short enough to read in DevTools.
  string(SUBSTRING "${_all}" 0 12 _short)
  set(TEPLOBEH_SITE_VERSION "${TEPLOBEH_STAMP_VERSION}-${_short}")
  configure_file(${TEPLOBEH_STAMP_TEMPLATE} ${TEPLOBEH_STAMP_SITE}/teplobeh-sw.js @ONLY)
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../packaging/Identity.cmake)
set(TEPLOBEH_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(_web_dir ${PROJECT_SOURCE_DIR}/web)

# What qt_add_executable would give an application (this project uses add_executable): the
# run-time's string helpers Qt's platform code calls and 50 MB of memory to start with. Qt's
# image-format plugins are left out: the program decodes its pictures itself (shell/pictures),
# and the JPEG plugin would bring a second libjpeg.
target_link_options(teplobeh PRIVATE
  "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16"
  "SHELL:-s INITIAL_MEMORY=50MB")
qt_import_plugins(teplobeh EXCLUDE_BY_TYPE imageformats)
# Qt's wasm platform carries fonts of its own (DejaVu Sans, Sans Mono, Vera: 1.06 MB, 0.6 MB of
# the download gzipped) for programs that bring none; this one draws every text in the faces
# it carries itself (shell/pictures/EmbeddedFonts.cpp), so they are left out: the page is
# 11 % smaller and starts without parsing them.
set_property(TARGET Qt6::QWasmIntegrationPlugin_resources_1 PROPERTY IMPORTED_OBJECTS_RELEASE "")

set(_narration_file teplobeh-narration.mp3)  # the name shell/commentary/WebCommentary.cpp fetches
set(_site_files
  ${_web_dir}/index.html
  ${_web_dir}/teplobeh-page.js
  ${_web_dir}/manifest.json
  ${PROJECT_SOURCE_DIR}/resources/icons/teplobeh-64.png
  ${PROJECT_SOURCE_DIR}/resources/icons/teplobeh-128.png
  ${PROJECT_SOURCE_DIR}/resources/icons/teplobeh-256.png)
# What the service worker keeps: every file the page fetches (the .gz is the server's).
set(_kept_files index.html teplobeh-page.js manifest.json teplobeh-64.png teplobeh-128.png
    teplobeh-256.png ${TEPLOBEH_COMMAND_NAME}.js ${TEPLOBEH_COMMAND_NAME}.wasm ${_narration_file})
list(JOIN _kept_files "|" _kept_list)
find_program(TEPLOBEH_GZIP gzip REQUIRED)
add_custom_target(teplobeh-site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TEPLOBEH_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${_site_files} ${TEPLOBEH_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${TEPLOBEH_WEB_NARRATION} ${TEPLOBEH_SITE_DIR}/${_narration_file}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:teplobeh> ${TEPLOBEH_SITE_DIR}/${TEPLOBEH_COMMAND_NAME}.js
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:teplobeh>/${TEPLOBEH_COMMAND_NAME}.wasm
          ${TEPLOBEH_SITE_DIR}/${TEPLOBEH_COMMAND_NAME}.wasm
  COMMAND ${TEPLOBEH_GZIP} -9 -n -k -f ${TEPLOBEH_SITE_DIR}/${TEPLOBEH_COMMAND_NAME}.wasm
  COMMAND ${CMAKE_COMMAND} -DTEPLOBEH_STAMP_SITE=${TEPLOBEH_SITE_DIR}
          -DTEPLOBEH_STAMP_VERSION=${PROJECT_VERSION} -DTEPLOBEH_STAMP_TEMPLATE=${_web_dir}/teplobeh-sw.js
          -DTEPLOBEH_STAMP_FILES=${_kept_list} -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS teplobeh ${_site_files} ${_web_dir}/teplobeh-sw.js ${TEPLOBEH_WEB_NARRATION}
  COMMENT "The page in ${TEPLOBEH_SITE_DIR}"
  VERBATIM)
