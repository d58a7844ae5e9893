# Building for the web browser (WebAssembly) with Debian's emscripten 3.1.6 and the kit of
# scripts/web-kit.sh (Qt 6.4.2's qtbase for wasm-emscripten, static and single-threaded, and
# a static libjpeg-turbo). Used by the preset "web" (./web.sh).
#
# The kit's emcc, em++, emar and emranlib are Debian's with the kit's settings (its own
# emscripten configuration and system-library cache, NODE_PATH for the JS optimizer); Qt's
# own toolchain file of the kit then chainloads emscripten's and finds Qt and libjpeg there.
if(DEFINED ENV{TEPLOBEH_WEB_KIT})
  set(_default_kit "$ENV{TEPLOBEH_WEB_KIT}")
else()
  set(_default_kit "$ENV{HOME}/.cache/teplobeh/web-kit-qt6.4.2")
endif()
set(TEPLOBEH_WEB_KIT "${_default_kit}"
    CACHE PATH "Web kit: Qt and libjpeg-turbo built for WebAssembly (scripts/web-kit.sh)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TEPLOBEH_WEB_KIT)
if(NOT EXISTS "${TEPLOBEH_WEB_KIT}/lib/cmake/Qt6/qt.toolchain.cmake")
  message(FATAL_ERROR "No web kit in ${TEPLOBEH_WEB_KIT}: scripts/web-kit.sh builds it "
                      "(or ./web.sh, which builds everything for the browser)")
endif()

# Qt's detection (configure time) reads these; the compilers set them for themselves.
set(ENV{EMSDK} "${TEPLOBEH_WEB_KIT}/emsdk")
set(ENV{EMSCRIPTEN} /usr/share/emscripten)
set(ENV{EM_CONFIG} "${TEPLOBEH_WEB_KIT}/emscripten.config")
set(ENV{EM_CACHE} "${TEPLOBEH_WEB_KIT}/emscripten-cache")
set(ENV{NODE_PATH} /usr/share/nodejs)

set(CMAKE_C_COMPILER "${TEPLOBEH_WEB_KIT}/bin/emcc" CACHE FILEPATH "emcc of the web kit")
set(CMAKE_CXX_COMPILER "${TEPLOBEH_WEB_KIT}/bin/em++" CACHE FILEPATH "em++ of the web kit")
set(CMAKE_AR "${TEPLOBEH_WEB_KIT}/bin/emar" CACHE FILEPATH "emar of the web kit")
set(CMAKE_RANLIB "${TEPLOBEH_WEB_KIT}/bin/emranlib" CACHE FILEPATH "emranlib of the web kit")

# moc, rcc and uic come from Debian's Qt of the same version.
set(QT_HOST_PATH /usr CACHE PATH "Qt for the build machine")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Its CMake packages")

include("${TEPLOBEH_WEB_KIT}/lib/cmake/Qt6/qt.toolchain.cmake")
