#!/usr/bin/env bash
# Tries the Debian package as a new user would, on a freshly bootstrapped minimal Debian 12:
# builds the package (preset default, `cpack -G DEB` in build/), bootstraps Debian 12 (minbase)
# into a scratch folder with debootstrap from the mirror this machine's apt uses, installs the
# package there with apt (recommended packages included, as apt does by default), starts the
# installed program from the chroot on a private Xvfb with openbox, checks that the main
# window appears and that a click on START runs a cycle to the red area of the diagram,
# purges the package with apt and checks that nothing of it, nor any package it pulled in,
# is left. Prints what the installation pulled in: packages, download and disk space.
#
# Not part of ./test.sh: it downloads about 150 MB and takes 5 to 15 minutes. Needs root.
# Usage: scripts/try-package-in-fresh-debian.sh
# TEPLOBEH_KEEP_CHROOT=1 keeps the chroot (its folder is printed) for a look around.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly suite=bookworm
readonly screen_size=1280x1024
readonly window_size=800x598      # the main window's client area
readonly window_timeout=60        # seconds until the main window must be on screen
readonly cycle_timeout=30         # seconds for a whole cycle (265 ticks of 10 ms), generously
readonly red=255,0,0
readonly min_red_pixels=5000      # the enclosed area of a default cycle in the diagram layer

[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot)" >&2; exit 2; }
scripts/install-deps.sh build fresh-debian

failures=0
step() { echo "== $*"; }
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

# --- the package -----------------------------------------------------------------------
step "building the package"
cmake --preset default > /dev/null
cmake --build --preset default -j"$(nproc)" > /dev/null
rm -rf build/package-out
(cd build && cpack -G DEB -B package-out > /dev/null)
deb=$(ls build/package-out/*.deb)
layout=build/tools/layout/window-layout.sh
echo "package: $deb"

# --- the mirror this machine's apt uses -------------------------------------------------
# The first URI given for the suite (and for its security updates) in /etc/apt/sources.list
# or a deb822 file in /etc/apt/sources.list.d.
mirrors=$(python3 - "$suite" <<'PY'
import glob, re, sys
suite = sys.argv[1]
found = {}
def note(kind, uri):
    found.setdefault(kind, uri.rstrip("/"))
for path in glob.glob("/etc/apt/sources.list.d/*.sources"):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = dict(re.findall(r"^(\w[\w-]*):\s*(.*)$", stanza, re.M))
        if "deb" not in fields.get("Types", "").split() or fields.get("Enabled", "yes") == "no":
            continue
        for s in fields.get("Suites", "").split():
            if s in (suite, suite + "-security"):
                note(s, fields["URIs"].split()[0])
for path in ["/etc/apt/sources.list"] + glob.glob("/etc/apt/sources.list.d/*.list"):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for line in lines:
        m = re.match(r"^deb\s+(?:\[[^]]*\]\s+)?(\S+)\s+(\S+)", line)
        if m and m.group(2) in (suite, suite + "-security"):
            note(m.group(2), m.group(1))
if suite not in found:
    sys.exit("no apt source for " + suite)
print(found[suite], found.get(suite + "-security", ""))
PY
)
read -r mirror security_mirror <<< "$mirrors"
echo "mirror: $mirror${security_mirror:+, security: $security_mirror}"

# --- a fresh Debian 12 ------------------------------------------------------------------
root=$(mktemp -d /var/tmp/teplobeh-fresh-debian.XXXXXX)
xvfb_pid="" wm_pid="" program_pid=""
cleanup() {
  local pid
  for pid in "$program_pid" "$wm_pid" "$xvfb_pid"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  done
  if mountpoint -q "$root/proc"; then umount "$root/proc" || umount -l "$root/proc"; fi
  rm -f "$root".*
  if [ "${TEPLOBEH_KEEP_CHROOT:-0}" = 1 ]; then
    echo "chroot kept in $root"
  elif ! mountpoint -q "$root/proc"; then
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step "bootstrapping Debian 12 (minbase) into $root"
debootstrap --variant=minbase "$suite" "$root" "$mirror" > "$root.debootstrap.log" 2>&1 || {
  tail -n 30 "$root.debootstrap.log"; echo "FAIL debootstrap"; exit 1; }
rm -f "$root.debootstrap.log"
{
  echo "deb $mirror $suite main"
  echo "deb $mirror $suite-updates main"
  [ -n "$security_mirror" ] && echo "deb $security_mirror $suite-security main"
} > "$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
in_chroot() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
# apt in the chroot downloads as root: its sandbox user cannot write where root's files are.
echo 'APT::Sandbox::User "root";' > "$root/etc/apt/apt.conf.d/90sandbox-root"
in_chroot apt-get update -qq
in_chroot apt-get upgrade -y -qq > /dev/null 2>&1

installed_packages() { in_chroot dpkg-query -W -f '${binary:Package}\n' | sort; }
used_kib() { du -sxk --exclude=./var/cache/apt --exclude=./var/lib/apt/lists "$root" | cut -f1; }
installed_packages > "$root.before"
kib_before=$(used_kib)
echo "fresh system: $(wc -l < "$root.before") packages, $(( kib_before / 1024 )) MiB"

# --- install ----------------------------------------------------------------------------
step "apt install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
without_recommends=$(in_chroot apt-get install -s --no-install-recommends \
  "/tmp/$(basename "$deb")" 2>/dev/null | grep -c '^Inst ' || true)
in_chroot apt-get install -y "/tmp/$(basename "$deb")" > "$root.install.log" 2>&1 || {
  cat "$root.install.log"; echo "FAIL apt install"; exit 1; }
grep -E 'newly installed|^Need to get|^After this operation' "$root.install.log" || true
in_chroot apt-get clean
installed_packages > "$root.after"
kib_after=$(used_kib)
pulled_in=$(comm -13 "$root.before" "$root.after" | wc -l)
check "teplobeh is installed" bash -c "comm -13 '$root.before' '$root.after' | grep -qx teplobeh"

# --- the installed program, started as the menu entry starts it -------------------------
step "starting the installed program on Xvfb $screen_size with openbox"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/cz.teplobeh.teplobeh.desktop")
check "menu entry's command is the installed program" test -x "$root/usr/bin/$exec_line"

mkfifo "$root.display"
Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp 3> "$root.display" > /dev/null 2>&1 &
xvfb_pid=$!
display=""
read -r -t 20 display < "$root.display" || true
rm -f "$root.display"
[ -n "$display" ] || { echo "FAIL private X server did not start"; exit 1; }
export DISPLAY=":$display"
HOME=$root/tmp openbox > /dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# The chroot reaches the X server through its abstract socket, which needs no shared folder.
in_chroot DISPLAY=":$display" "$exec_line" > "$root.program.log" 2>&1 &
program_pid=$!

main_window() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk -v size=" ${window_size}+" 'index($0, size) {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
  done
  return 1
}
window=""
for _ in $(seq $((window_timeout * 5))); do
  window=$(main_window) && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.2
done
check "the main window ($window_size) appears" test -n "$window"

if [ -n "$window" ]; then
  origin_x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $NF}')
  origin_y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $NF}')
  # shellcheck disable=SC1090
  source "$layout"   # layout_startButton, layout_diagramLayer: "left top width height"
  read -r sx sy sw sh <<< "$layout_startButton"
  read -r lx ly lw lh <<< "$layout_diagramLayer"
  shot=$root.shot.png
  red_in_diagram() {
    import -silent -window root "$shot" 2>/dev/null || return 1
    local region differing
    region=$(convert "$shot" -crop "${lw}x${lh}+$((origin_x + lx))+$((origin_y + ly))" +repage \
      -alpha off png:- | compare -metric AE - -size "${lw}x${lh}" "xc:rgb($red)" null: 2>&1 || true)
    differing=$(printf '%.0f' "$region")
    red_pixels=$(( lw * lh - differing ))
    [ "$red_pixels" -ge $min_red_pixels ]
  }
  red_pixels=0
  red_in_diagram || true
  check "no red area before START ($red_pixels red pixels)" test "$red_pixels" -lt $min_red_pixels
  xdotool mousemove $((origin_x + sx + sw / 2)) $((origin_y + sy + sh / 2)) click 1
  finished=false
  for _ in $(seq $((cycle_timeout * 2))); do
    if red_in_diagram; then finished=true; break; fi
    sleep 0.5
  done
  check "a click on START runs a cycle to the red area ($red_pixels red pixels)" $finished
  cp "$shot" build/package-out/fresh-debian-cycle.png 2>/dev/null || true
fi
check "the program is still running" kill -0 "$program_pid"
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
program_pid=""
if [ $failures -gt 0 ]; then echo "--- program output"; cat "$root.program.log"; fi

# --- purge ------------------------------------------------------------------------------
step "apt purge teplobeh, apt autoremove --purge"
in_chroot dpkg -L teplobeh | sort > "$root.files"
in_chroot apt-get purge -y -qq teplobeh > /dev/null
in_chroot apt-get autoremove --purge -y -qq > /dev/null
installed_packages > "$root.purged"
check "teplobeh is no longer known to dpkg" bash -c "! chroot '$root' dpkg-query -W teplobeh > /dev/null 2>&1"
left=$(while read -r path; do
  if [ -e "$root$path" ] || [ -L "$root$path" ]; then [ -d "$root$path" ] || echo "$path"; fi
done < "$root.files")
[ -d "$root/usr/share/doc/teplobeh" ] && left+=" /usr/share/doc/teplobeh"
check "none of the package's files is left" test -z "$left"
[ -z "$left" ] || echo "$left"
check "every package it pulled in is removed again" diff -u "$root.before" "$root.purged"

echo
echo "Installing $(basename "$deb") on a fresh Debian 12 (minbase) pulled in $pulled_in packages"
echo "(the package included; $without_recommends without the recommended ones) and took"
echo "$(( (kib_after - kib_before) / 1024 )) MiB of disk space."
echo "$failures check(s) failed"
[ $failures -eq 0 ]
