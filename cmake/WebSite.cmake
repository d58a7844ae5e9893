# The browser build's page: a folder of static files, build-web/site/, that any static web
# server (or a local folder server) serves as it is: index.html and the page's script from
# web/, the program as <command>.js and <command>.wasm, the wasm also precompressed (.gz)
# for servers that hand out such files themselves, and the icon. No server-side code.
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

set(_site_files
  ${_web_dir}/index.html
  ${_web_dir}/teplobeh-page.js
  ${PROJECT_SOURCE_DIR}/resources/icons/teplobeh-64.png
  ${PROJECT_SOURCE_DIR}/resources/icons/teplobeh-256.png)
find_program(TEPLOBEH_GZIP gzip REQUIRED)
add_custom_target(teplobeh-site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TEPLOBEH_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${_site_files} ${TEPLOBEH_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:teplobeh> ${TEPLOBEH_SITE_DIR}/${TEPLOBEH_COMMAND_NAME}.js
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:teplobeh>/${TEPLOBEH_COMMAND_NAME}.wasm
          ${TEPLOBEH_SITE_DIR}/${TEPLOBEH_COMMAND_NAME}.wasm
  COMMAND ${TEPLOBEH_GZIP} -9 -n -k -f ${TEPLOBEH_SITE_DIR}/${TEPLOBEH_COMMAND_NAME}.wasm
  DEPENDS teplobeh ${_site_files}
  COMMENT "The page in ${TEPLOBEH_SITE_DIR}"
  VERBATIM)
