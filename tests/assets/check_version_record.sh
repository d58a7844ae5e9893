#!/usr/bin/env bash
# Compiles the Windows resource script and reads the result back: the icon group and the
# version record must be there with the values the file properties dialog shows.
# Usage: check_version_record.sh WINDRES RC_FILE
set -euo pipefail
windres=${1:-}
rc=$2
if [ -z "$windres" ] || ! command -v "$windres" >/dev/null; then
  echo "SKIPPED: x86_64-w64-mingw32-windres is not installed (package binutils-mingw-w64-x86-64)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# MinGW's own compiler is usually absent; the host preprocessor does the same job here.
"$windres" --preprocessor=cpp -I "$(dirname "$rc")" -i "$rc" -O res -o "$work/teplobeh.res"
"$windres" -i "$work/teplobeh.res" -O rc -o "$work/decompiled.rc"

fail=0
expect() {
  if ! grep -qF -- "$1" "$work/decompiled.rc"; then
    echo "missing in the compiled resources: $1"
    fail=1
  fi
}
expect '"MAINICON" 14 /* RT_GROUP_ICON */'
expect '"\040\040\020\000", 1, 4, 0x2e8L, 1'   # one 32 x 32, 16-colour image of 744 bytes
expect 'LANGUAGE 5, 1'
expect '"AUDIO1" "WAVE"'                          # the narration PlaySoundW plays
expect 'FILEVERSION 1, 0, 0, 168'
expect 'PRODUCTVERSION 1, 0, 0, 168'
expect 'FILEOS 0x4'
expect 'FILETYPE 0x1'
expect 'BLOCK "040504E2"'
expect 'VALUE "FileVersion", "1.0.0.168"'
expect 'VALUE "ProductVersion", "1.0.0.0"'
for key in CompanyName FileDescription InternalName LegalCopyright LegalTrademarks \
           OriginalFilename ProductName Comments; do
  expect "VALUE \"$key\", \"\""
done
expect 'VALUE "Translation", 0x405, 1250'
if grep -q 'FILEFLAGS 0x[1-9]' "$work/decompiled.rc" || grep -qi 'FILEDATE' "$work/decompiled.rc"; then
  echo "the version record carries flags or a date"
  fail=1
fi
[ $fail -eq 0 ] && echo "version record and icon compile and read back as expected"
exit $fail
