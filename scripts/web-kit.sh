#!/usr/bin/env bash
# Builds the kit for the browser build of Teploběh (WebAssembly), from Debian's packages and
# source packages only: Debian's emscripten 3.1.6 made usable for Qt, Qt 6.4.2's qtbase for
# wasm-emscripten (static, single-threaded) and a static libjpeg-turbo for WebAssembly, so
# the pictures decode exactly as on the desktop. Idempotent: a step whose result is in place is
# skipped, and a finished kit is left as it is.
#
# Usage: scripts/web-kit.sh            builds the kit in $TEPLOBEH_WEB_KIT, default
#                                     ~/.cache/teplobeh/web-kit-qt6.4.2 (the toolchain file
#                                     cmake/web-emscripten.toolchain.cmake looks there too)
#        scripts/web-kit.sh --where   prints the kit's folder; status 0 when it is complete
# Environment: JOBS (default: the number of cores), TEPLOBEH_WEB_KIT_WORK (sources and build
# trees, default <kit>-work; about 1 GB, removable once the kit is done).
#
# What the kit holds besides Qt and libjpeg:
#   bin/emcc, em++, emar, emranlib   Debian's emscripten with the kit's settings: its own
#                                     configuration and a private, writable copy of Debian's
#                                     prebuilt system libraries (EM_CACHE), NODE_PATH for the
#                                     link step's JS optimizer (Debian's node-acorn)
#   emsdk/                            the small "SDK" folder Qt 6.4's detection looks for:
#                                     .emscripten naming upstream/emscripten, whose emcc is the
#                                     kit's and whose cmake/ is Debian's
#   env.sh                            the same settings for a shell (. env.sh)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

qt_version=6.4.2
qt_source_version=6.4.2+dfsg-10     # Debian 12's qt6-base, the same as the host Qt (moc, rcc)
kit=${TEPLOBEH_WEB_KIT:-$HOME/.cache/teplobeh/web-kit-qt$qt_version}
work=${TEPLOBEH_WEB_KIT_WORK:-$kit-work}
jobs=${JOBS:-$(nproc)}
done_mark=$kit/.kit-complete

kit_name=web-kit
# shellcheck source=scripts/kit-steps.sh
. "$repo/scripts/kit-steps.sh"
answer_where_or_stop_when_done "$@"
kit_start=$(date +%s)

# --- 1. Debian packages: emscripten (clang-14, lld-14, binaryen, node-acorn), host Qt, tools.
begin "Debian packages"
"$repo/scripts/install-deps.sh" web
end

mkdir -p "$work" "$kit"

# --- 2. Debian's emscripten with settings of the kit's own. Debian's configuration freezes the
# cache of system libraries in /usr/share; the kit's copy may grow where a link step asks for
# a variant Debian did not prebuild.
emsdk=$kit/emsdk
if [ ! -x "$kit/bin/emcc" ] || [ ! -f "$kit/emscripten-cache/sysroot_install.stamp" ] ||
   [ ! -f "$emsdk/.emscripten" ]; then
  begin "emscripten $(cat /usr/share/emscripten/emscripten-version.txt): the kit's settings and a copy of its system libraries"
  rm -rf "$kit/emscripten-cache.tmp"
  cp -a /usr/share/emscripten/cache "$kit/emscripten-cache.tmp"
  rm -f "$kit/emscripten-cache.tmp/cache.lock"
  rm -rf "$kit/emscripten-cache"
  mv "$kit/emscripten-cache.tmp" "$kit/emscripten-cache"
  sed -e "s|^FROZEN_CACHE = .*|FROZEN_CACHE = False|" /usr/share/emscripten/.emscripten \
    > "$kit/emscripten.config"
  printf "\nCACHE = '%s'\n" "$kit/emscripten-cache" >> "$kit/emscripten.config"

  cat > "$kit/env.sh" <<EOF
# The kit's emscripten settings, for a shell: . $kit/env.sh
export EMSDK='$emsdk'
export EMSCRIPTEN=/usr/share/emscripten
export EM_CONFIG='$kit/emscripten.config'
export EM_CACHE='$kit/emscripten-cache'
export NODE_PATH=/usr/share/nodejs
EOF
  mkdir -p "$kit/bin"
  for tool in emcc em++ emar emranlib; do
    cat > "$kit/bin/$tool" <<EOF
#!/bin/sh
# Debian's $tool with the settings of the web kit (scripts/web-kit.sh).
. '$kit/env.sh'
exec /usr/bin/$tool "\$@"
EOF
    chmod +x "$kit/bin/$tool"
  done

  # Qt's detection reads EMSCRIPTEN_ROOT from \$EMSDK/.emscripten, runs
  # \$EMSDK/upstream/emscripten/emcc and takes the toolchain file from its cmake/ beside it.
  rm -rf "$emsdk"
  mkdir -p "$emsdk/upstream/emscripten"
  echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" > "$emsdk/.emscripten"
  for tool in emcc em++ emar emranlib; do
    ln -s "../../../bin/$tool" "$emsdk/upstream/emscripten/$tool"
  done
  ln -s /usr/share/emscripten/cmake "$emsdk/upstream/emscripten/cmake"
  ln -s /usr/share/emscripten/emscripten-version.txt "$emsdk/upstream/emscripten/emscripten-version.txt"
  end
else
  say "emscripten settings: in place"
fi
# shellcheck source=/dev/null
. "$kit/env.sh"
emscripten_toolchain=$emsdk/upstream/emscripten/cmake/Modules/Platform/Emscripten.cmake
compilers=(-DCMAKE_C_COMPILER="$kit/bin/emcc" -DCMAKE_CXX_COMPILER="$kit/bin/em++"
           -DCMAKE_AR="$kit/bin/emar" -DCMAKE_RANLIB="$kit/bin/emranlib")

# --- 3. Debian's source packages, through a sources list of our own: the system's stays as it is.
fetch_sources

# --- 4. libjpeg-turbo, static, in plain C (its SIMD code is for real processors only). The
# sizes of size_t and unsigned long are given: emscripten's CMake check of a type's size
# reports 7 for both, and libjpeg-turbo's Huffman coder then finds no word size.
if [ ! -f "$kit/lib/libjpeg.a" ]; then
  begin "libjpeg-turbo (static, WebAssembly)"
  unpack libjpeg-turbo
  rm -rf "$work/build-libjpeg-turbo"
  logged libjpeg-configure cmake -S "$src_dir/libjpeg-turbo" -B "$work/build-libjpeg-turbo" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain" "${compilers[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$kit" -DCMAKE_INSTALL_LIBDIR=lib \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
  logged libjpeg-build cmake --build "$work/build-libjpeg-turbo" -j"$jobs" --target jpeg-static
  # Only the library and its headers: the command-line tools would need a file system.
  mkdir -p "$kit/lib" "$kit/include"
  cp "$work/build-libjpeg-turbo/libjpeg.a" "$kit/lib/libjpeg.a"
  cp "$src_dir/libjpeg-turbo/jpeglib.h" "$src_dir/libjpeg-turbo/jmorecfg.h" \
     "$src_dir/libjpeg-turbo/jerror.h" "$work/build-libjpeg-turbo/jconfig.h" "$kit/include/"
  end
else
  say "libjpeg-turbo: in place"
fi

# --- 5. qtbase for WebAssembly.
if [ ! -f "$kit/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] ||
   [ ! -f "$kit/plugins/platforms/libqwasm.a" ]; then
  begin "qtbase $qt_version: unpacking (Debian's patches applied, none of our own needed)"
  unpack qt6-base
  end

  qt_build=$work/build-qtbase
  begin "qtbase $qt_version: configuring"
  rm -rf "$qt_build"
  # Static and single-threaded, as Qt 6.4's WebAssembly platform is built by default; it draws
  # through WebGL, so OpenGL (ES) stays.
  logged qtbase-configure cmake -S "$src_dir/qt6-base" -B "$qt_build" "${qtbase_common_options[@]}" \
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
    -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain" "${compilers[@]}" \
    -DBUILD_SHARED_LIBS=OFF -DFEATURE_thread=OFF
  end

  build_and_install_qtbase "$qt_build" "about 5 minutes on 8 cores, 20 on 2"
else
  say "qtbase $qt_version: in place"
fi

touch "$done_mark"
say "kit complete in $kit ($(du -sh --exclude=emscripten-cache "$kit" | cut -f1) and" \
    "$(du -sh "$kit/emscripten-cache" | cut -f1) of emscripten's system libraries)" \
    "after $(( $(date +%s) - kit_start )) s"
