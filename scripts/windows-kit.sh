#!/usr/bin/env bash
# Builds the kit for the Windows build of Teploběh, from Debian's packages and source packages
# only: the MinGW-w64 cross compiler (posix threads), Qt 6.4.2's qtbase for x86_64-w64-mingw32
# and a static libjpeg-turbo. Idempotent: a step whose result is in place is skipped, and a
# finished kit is left as it is.
#
# Usage: scripts/windows-kit.sh            builds the kit in $TEPLOBEH_WINDOWS_KIT,
#                                         default ~/.cache/teplobeh/windows-kit-qt6.4.2 (the
#                                         toolchain file cmake/windows-mingw64.toolchain.cmake
#                                         looks there too)
#        scripts/windows-kit.sh --where   prints the kit's folder; status 0 when it is complete
# Environment: JOBS (default: the number of cores), TEPLOBEH_WINDOWS_KIT_WORK (sources and
# build trees, default <kit>-work; about 1 GB, removable once the kit is done).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

qt_version=6.4.2
qt_source_version=6.4.2+dfsg-10     # Debian 12's qt6-base, the same as the host Qt below
kit=${TEPLOBEH_WINDOWS_KIT:-$HOME/.cache/teplobeh/windows-kit-qt$qt_version}
work=${TEPLOBEH_WINDOWS_KIT_WORK:-$kit-work}
jobs=${JOBS:-$(nproc)}
toolchain=$repo/cmake/windows-mingw64.toolchain.cmake
done_mark=$kit/.kit-complete

kit_name=windows-kit
# shellcheck source=scripts/kit-steps.sh
. "$repo/scripts/kit-steps.sh"
answer_where_or_stop_when_done "$@"
kit_start=$(date +%s)

# --- 1. Debian packages: cross compiler, host Qt (its moc/rcc/uic serve the cross build), tools.
begin "Debian packages"
"$repo/scripts/install-deps.sh" windows
end

mkdir -p "$work" "$kit"

# --- 2. Debian's source packages, through a sources list of our own: the system's stays as it is.
fetch_sources

# --- 3. libjpeg-turbo, static, with its SIMD code (NASM).
if [ ! -f "$kit/lib/libjpeg.a" ]; then
  begin "libjpeg-turbo (static)"
  unpack libjpeg-turbo
  rm -rf "$work/build-libjpeg-turbo"
  cmake -S "$src_dir/libjpeg-turbo" -B "$work/build-libjpeg-turbo" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTEPLOBEH_WINDOWS_KIT="$kit" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$kit" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON >/dev/null
  cmake --build "$work/build-libjpeg-turbo" -j"$jobs" >/dev/null
  cmake --install "$work/build-libjpeg-turbo" >/dev/null
  end
else
  say "libjpeg-turbo: in place"
fi

# --- 4. qtbase for Windows.
if [ ! -f "$kit/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] ||
   [ ! -f "$kit/plugins/platforms/qwindows.dll" ]; then
  begin "qtbase $qt_version: unpacking (Debian's patches applied, none of our own needed)"
  unpack qt6-base
  end

  qt_build=$work/build-qtbase
  begin "qtbase $qt_version: configuring"
  # A fresh cache each time: Qt's OpenGL choice is made once, on the first configure.
  rm -rf "$qt_build"
  # No OpenGL at all: FEATURE_opengl=OFF alone leaves dynamic OpenGL on, and the Windows
  # platform plugin does not compile then. Debian's tarball drops 3rdparty/wintab, so no
  # tablet events. Direct2D stays: the DirectWrite font database needs it.
  logged qtbase-configure cmake -S "$src_dir/qt6-base" -B "$qt_build" "${qtbase_common_options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTEPLOBEH_WINDOWS_KIT="$kit" -DBUILD_SHARED_LIBS=ON \
    -DINPUT_opengl=no -DFEATURE_tabletevent=OFF
  end

  build_and_install_qtbase "$qt_build" "about 22 minutes on two idle cores"
else
  say "qtbase $qt_version: in place"
fi

touch "$done_mark"
say "kit complete in $kit ($(du -sh "$kit" | cut -f1)) after $(( $(date +%s) - kit_start )) s"
