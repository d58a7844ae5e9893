#!/usr/bin/env bash
# Builds the Debian package with the build tree's CPack settings and checks it as a
# distribution would: lintian without errors or warnings; the files (the program, the menu
# entry, the metadata, the icons, the manual page, the copyright file and the changelog, and
# nothing else); a machine-readable copyright file that names every font the program carries
# and their licence; a manual page that renders; a hardened, stripped program; and
# dependencies that are exactly the libraries the program links.
#
# `cpack` in the build tree first builds every target of the project; here the package's
# install component is staged directly instead, so the check takes seconds and never builds.
#
# Usage: check_deb.sh SOURCE_DIR BUILD_DIR PACKAGE_NAME COMPONENT APP_ID VERSION "ICON_SIZES"
set -u

[ $# -eq 7 ] || {
  echo "usage: $0 SOURCE_DIR BUILD_DIR PACKAGE_NAME COMPONENT APP_ID VERSION \"ICON_SIZES\"" >&2
  exit 2
}
source_dir=$1 build_dir=$2 package=$3 component=$4 app_id=$5 version=$6 icon_sizes=$7

# The libraries the program links, which dpkg-shlibdeps finds; the X11 platform plugin that
# Qt loads comes with libqt6gui6.
readonly required_depends="libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6
  libjpeg62-turbo"
# What the program opens at run time and runs without: the commentary's sound library and
# Qt's Wayland platform plugin.
readonly required_recommends="libpulse0 qt6-wayland"
# qt6-qpa-plugins holds only the VNC and TUIO plugins; the commentary plays without Qt
# Multimedia.
readonly forbidden_depends="qt6-qpa-plugins libqt6multimedia6"
# A package description line longer than this wraps in package managers.
readonly description_columns=80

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

# --- lintian: what a distribution's archive checks first ---------------------------------
lintian --info --display-level '>=warning' "$deb" > "$work/lintian.log" 2>&1
lintian_status=$?
sed 's/^/  lintian: /' "$work/lintian.log"
check "lintian ran" test $lintian_status -le 1
check "lintian reports no error and no warning" bash -c "! grep -q '^[EW]: ' '$work/lintian.log'"
# An override silences lintian; each one says why on the line above it.
overrides=$source_dir/packaging/debian/lintian-overrides
check "every lintian override has its reason on the line above" \
  awk '/^[^#[:space:]]/ && prev !~ /^# ./ {bad = 1} {prev = $0} END {exit bad}' "$overrides"

# --- control fields -------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
check "package name" test "$(field Package)" = "$package"
check "version $version with a Debian revision" bash -c "[[ '$(field Version)' =~ ^${version//./\\.}-[0-9]+$ ]]"
check "architecture of this machine" test "$(field Architecture)" = "$(dpkg --print-architecture)"
check "maintainer as \"Name <address>\"" \
  bash -c "[[ '$(field Maintainer)' =~ ^[^\<]+\ \<[^@\ ]+@[^@\ ]+\.[a-z]+\>$ ]]"
field Description > "$work/description"
check "has a description" test -s "$work/description"
check "description lines fit in $description_columns columns" \
  test "$(LC_ALL=C.UTF-8 wc -L < "$work/description")" -le $description_columns

names_of() { tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -v '^$' | sort -u; }
depends=$(field Depends)
echo "Depends: $depends"
echo "Recommends: $(field Recommends)"
depend_names=$(names_of <<< "$depends")
for name in $required_depends; do
  check "depends on $name" grep -qx "$name" <<< "$depend_names"
done
check "no dependency named twice" \
  test -z "$(tr ',|' '\n\n' <<< "$depends" | sed 's/(.*)//; s/ //g' | sort | uniq -d)"
for name in $forbidden_depends; do
  check "does not depend on $name" bash -c '! grep -qx "$1" <<< "$2"' _ "$name" "$depend_names"
done
recommend_names=$(field Recommends | names_of)
for name in $required_recommends; do
  check "recommends $name" grep -qx "$name" <<< "$recommend_names"
done

# --- files ----------------------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | sed 's|^\./||' | sort > "$work/files"
expected=$work/expected
{
  echo "usr/bin/teplobeh"
  echo "usr/share/applications/$app_id.desktop"
  echo "usr/share/metainfo/$app_id.metainfo.xml"
  for size in $icon_sizes; do echo "usr/share/icons/hicolor/${size}x${size}/apps/teplobeh.png"; done
  echo "usr/share/man/man1/teplobeh.1.gz"
  echo "usr/share/doc/$package/copyright"
  echo "usr/share/doc/$package/changelog.Debian.gz"
  echo "usr/share/lintian/overrides/$package"
} | sort > "$expected"
check "package holds exactly the program, menu entry, metadata, icons, manual page and documents" \
  diff -u "$expected" "$work/files"

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/teplobeh
check "packaged menu entry is valid" \
  desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop"

# Every package in Depends provides a library the program links directly (NEEDED). dpkg knows
# a library by the path its package installs, which may be a symbolic link's (/lib → /usr/lib).
needed_packages=$(
  for library in $(objdump -p "$program" | awk '$1 == "NEEDED" {print $2}'); do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib {print $NF; exit}')
    [ -n "$path" ] && { dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null; } |
      cut -d: -f1
  done | sort -u)
echo "packages of the linked libraries: $(echo $needed_packages)"
# The one exception: a program that uses Qt's private entries pins the Qt version it was built
# with through the virtual package Debian's Qt provides for it (the library scan adds it).
uses_private_qt=false
objdump -T "$program" | grep -q 'Qt_6_PRIVATE_API' && uses_private_qt=true
for name in $depend_names; do
  if [ "$name" = qt6-base-abi ]; then
    check "qt6-base-abi is in Depends because the program uses Qt's private entries" $uses_private_qt
    continue
  fi
  check "dependency $name provides a library the program links" \
    grep -qx "$name" <<< "$needed_packages"
done
if $uses_private_qt; then
  check "Depends pins the Qt version of Qt's private entries (qt6-base-abi)" \
    grep -qx qt6-base-abi <<< "$(echo "$depend_names" | tr ' ' '\n')"
fi

# --- the program: stripped and hardened as Debian's own ------------------------------------
check "program is stripped" bash -c "file -b '$program' | grep -q ', stripped'"
check "program has no .comment or .note section" \
  bash -c "! readelf -SW '$program' | grep -Eq '\\] \\.(comment|note) '"
check "program is position-independent (PIE)" \
  bash -c "readelf -hW '$program' | grep -q 'Type: *DYN' && readelf -dW '$program' | grep -q 'Flags: .*PIE'"
check "program has read-only relocations (RELRO)" bash -c "readelf -lW '$program' | grep -q GNU_RELRO"
check "program binds every symbol at start (BIND_NOW)" \
  bash -c "readelf -dW '$program' | grep -Eq '\\((FLAGS|FLAGS_1)\\).*\\bNOW\\b|BIND_NOW'"
check "program uses the stack protector" bash -c "readelf --dyn-syms -W '$program' | grep -q __stack_chk_fail"
check "program uses fortified C library calls" \
  bash -c "readelf --dyn-syms -W '$program' | grep -Eq ' __[a-z0-9_]+_chk(@|$)'"

# --- copyright: machine-readable, every embedded font with its licence -----------------------
copyright=$work/root/usr/share/doc/$package/copyright
fonts=$(sed -n 's|.*<file[^>]*>\(fonts/[^<]*\.ttf\)</file>.*|resources/\1|p' "$source_dir/resources/assets.qrc")
check "the program embeds fonts (resources/assets.qrc)" test -n "$fonts"
check "copyright file is machine-readable and names each font's licence" \
  python3 - "$copyright" $fonts <<'PY'
import sys, fnmatch

def paragraphs(text):
    for block in text.split("\n\n"):
        fields, name = {}, None
        for line in block.splitlines():
            if line.startswith((" ", "\t")) and name:
                fields[name] += "\n" + line.strip()
            elif ":" in line:
                name, value = line.split(":", 1)
                fields[name] = value.strip()
        if fields:
            yield fields

copyright_path, fonts = sys.argv[1], sys.argv[2:]
found = list(paragraphs(open(copyright_path, encoding="utf-8").read()))
ok = found and found[0].get("Format", "").startswith(
    "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0")
files = [p for p in found if "Files" in p]
licences = {p["License"].split("\n")[0]: p["License"] for p in found if "Files" not in p and "License" in p}
if not any(p["Files"].split() == ["*"] for p in files):
    ok = False; print("no Files: * paragraph for the program")
for font in fonts:
    matches = [p for p in files if font in p["Files"].split()]
    if not matches:
        ok = False; print("font not listed:", font); continue
    name = matches[-1]["License"].split("\n")[0]
    text = licences.get(name, "")
    if "General Public License" not in text or "embed this font" not in text:
        ok = False; print("font", font, "has no licence text for", repr(name))
for p in files:
    name = p["License"].split("\n")[0]
    if "\n" not in p["License"] and name not in licences:
        ok = False; print("licence without its text:", name)
sys.exit(0 if ok else 1)
PY
check "copyright file says the program's rights are all reserved" \
  grep -q '^ All rights reserved\.' "$copyright"

# --- changelog ------------------------------------------------------------------------
# gzip -n: the header holds no file name (flag FNAME) and no time stamp (MTIME 0), so the
# same text always compresses to the same bytes.
compressed_without_name_or_time() {
  local header
  read -r -a header < <(od -An -tu1 -N8 "$1")
  [ "${header[0]} ${header[1]}" = "31 139" ] && [ $(( header[3] & 8 )) -eq 0 ] &&
    [ "${header[4]}${header[5]}${header[6]}${header[7]}" = 0000 ]
}
changelog=$work/root/usr/share/doc/$package/changelog.Debian.gz
check "changelog is compressed as gzip -n does" compressed_without_name_or_time "$changelog"
check "changelog's newest entry is this package's version" \
  test "$(zcat "$changelog" | head -n 1 | sed -n 's/^[^ ]* (\([^)]*\)).*/\1/p')" = "$(field Version)"

# --- manual page ----------------------------------------------------------------------
manual=$work/root/usr/share/man/man1/teplobeh.1.gz
check "manual page is compressed as gzip -n does" compressed_without_name_or_time "$manual"
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$manual" > "$work/manual.txt" 2> "$work/manual.err"
check "manual page renders without warnings" test ! -s "$work/manual.err"
cat "$work/manual.err"
check "manual page: name line" grep -q '^ *teplobeh - ' "$work/manual.txt"
for option in --projector --help --version; do
  check "manual page describes $option" grep -q -- "$option" "$work/manual.txt"
done
check "manual page speaks Czech, as the program" grep -q '^VOLBY' "$work/manual.txt"

echo "$failures check(s) failed"
[ $failures -eq 0 ]
