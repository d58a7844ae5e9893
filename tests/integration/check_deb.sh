#!/usr/bin/env bash
# Builds the Debian package with the build tree's CPack settings and checks what it would put
# on a machine: the files (the program, the menu entry, the metadata, the icons and nothing
# else) and the declared dependencies, including the Qt plugins that the library scan cannot
# see.
#
# `cpack` in the build tree first builds every target of the project; here the package's
# install component is staged directly instead, so the check takes seconds and never builds.
#
# Usage: check_deb.sh BUILD_DIR PACKAGE_NAME COMPONENT APP_ID VERSION "ICON_SIZES"
set -u

[ $# -eq 6 ] || { echo "usage: $0 BUILD_DIR PACKAGE_NAME COMPONENT APP_ID VERSION \"ICON_SIZES\"" >&2; exit 2; }
build_dir=$1 package=$2 component=$3 app_id=$4 version=$5 icon_sizes=$6

# Libraries the program links (found by dpkg-shlibdeps) and the plugins it loads (declared).
readonly required_depends="libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6
  libjpeg62-turbo qt6-qpa-plugins"
# The commentary's sound library is opened at run time; the program runs without it.
readonly required_recommends="libpulse0"
# Nothing of Qt Multimedia: the commentary plays through the platform's own sound output.
readonly forbidden_depends="libqt6multimedia6"

work=$(mktemp -d /tmp/teplobeh-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

if ! DESTDIR="$work/stage" cmake --install "$build_dir" --prefix /usr --component "$component" \
    --strip > "$work/stage.log" 2>&1; then
  cat "$work/stage.log"; echo "FAIL staging the install component"; exit 1
fi
cat > "$work/CPackConfig.cmake" <<CONFIG
include("$build_dir/CPackConfig.cmake")
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_INSTALLED_DIRECTORIES "$work/stage;.")
CONFIG
if ! cpack -G DEB --config "$work/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"; echo "FAIL cpack -G DEB"; exit 1
fi
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL expected exactly one .deb, found: ${debs[*]}"; cat "$work/cpack.log"; exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"

field() { dpkg-deb -f "$deb" "$1"; }
check "package name" test "$(field Package)" = "$package"
check "version $version" test "$(field Version)" = "$version"
check "architecture of this machine" test "$(field Architecture)" = "$(dpkg --print-architecture)"
check "has a maintainer" test -n "$(field Maintainer)"
check "has a description" test -n "$(field Description)"

depends=$(field Depends)
echo "Depends: $depends"
# One dependency name per line, without versions; alternatives count each.
depend_names=$(tr ',|' '\n\n' <<< "$depends" | sed 's/(.*)//; s/^ *//; s/ *$//' | sort)
for name in $required_depends; do
  check "depends on $name" grep -qx "$name" <<< "$depend_names"
done
check "no dependency named twice" test -z "$(uniq -d <<< "$depend_names")"
for name in $forbidden_depends; do
  check "does not depend on $name" bash -c '! grep -qx "$1" <<< "$2"' _ "$name" "$depend_names"
done
recommend_names=$(field Recommends | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//')
for name in $required_recommends; do
  check "recommends $name" grep -qx "$name" <<< "$recommend_names"
done

dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | sed 's|^\./||' | sort > "$work/files"
expected=$work/expected
{
  echo "usr/bin/teplobeh"
  echo "usr/share/applications/$app_id.desktop"
  echo "usr/share/metainfo/$app_id.metainfo.xml"
  for size in $icon_sizes; do echo "usr/share/icons/hicolor/${size}x${size}/apps/teplobeh.png"; done
} | sort > "$expected"
check "package holds exactly the program, menu entry, metadata and icons" \
  diff -u "$expected" "$work/files"

dpkg-deb -x "$deb" "$work/root"
check "program is stripped" bash -c "file -b '$work/root/usr/bin/teplobeh' | grep -q ', stripped'"
check "packaged menu entry is valid" \
  desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop"

echo "$failures check(s) failed"
[ $failures -eq 0 ]
