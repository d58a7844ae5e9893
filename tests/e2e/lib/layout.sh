# The main window's controls as the program lays them out: the build writes the layout table
# as shell assignments, layout_NAME="left top width height" in window coordinates
# (<build>/tools/layout/window-layout.sh, target teplobeh-window-layout). Source this file,
# then load that one with window_layout_load.

# window_layout_load FILE NAME...: reads FILE and makes sure it gives each layout_NAME; ends
# the script with status 2 and a message when the file or one of the controls is missing.
window_layout_load() {
  local file=$1 name
  shift
  if [ -z "$file" ]; then
    echo "$0: no window layout given: set TEPLOBEH_WINDOW_LAYOUT to <build>/tools/layout/window-layout.sh" >&2
    exit 2
  fi
  if [ ! -f "$file" ]; then
    echo "$0: the window layout $file does not exist; build the target teplobeh-window-layout" >&2
    exit 2
  fi
  # shellcheck disable=SC1090
  source "$file"
  for name in "$@"; do
    if ! [[ ${!name:-} =~ ^-?[0-9]+\ -?[0-9]+\ [0-9]+\ [0-9]+$ ]]; then
      echo "$0: the window layout $file gives no box \"left top width height\" for $name" >&2
      exit 2
    fi
  done
}

# "x y" of the box's centre, and of the point DX, DY from its top left corner.
box_centre() { local l t w h; read -r l t w h <<<"$1"; echo "$(( l + w / 2 )) $(( t + h / 2 ))"; }
box_point() { local l t w h; read -r l t w h <<<"$1"; echo "$(( l + $2 )) $(( t + $3 ))"; }

# The box grown by MARGIN on every side and cut to the window's box (second argument).
box_grown_within() {
  local l t w h wl wt ww wh m=$3 x0 y0 x1 y1
  read -r l t w h <<<"$1"
  read -r wl wt ww wh <<<"$2"
  x0=$(( l - m )) y0=$(( t - m )) x1=$(( l + w + m )) y1=$(( t + h + m ))
  [ $x0 -lt "$wl" ] && x0=$wl
  [ $y0 -lt "$wt" ] && y0=$wt
  [ $x1 -gt $(( wl + ww )) ] && x1=$(( wl + ww ))
  [ $y1 -gt $(( wt + wh )) ] && y1=$(( wt + wh ))
  echo "$x0 $y0 $(( x1 - x0 )) $(( y1 - y0 ))"
}
