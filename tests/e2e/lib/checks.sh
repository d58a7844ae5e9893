# Helpers for the end-to-end checks: reporting, screenshots, pixel reads and the program's
# windows and process. Source after xsession.sh; set E2E_OUT to the screenshot folder.

# The program's colours as a screenshot shows them: the window's cream and the diagram's red.
readonly window_colour=247,247,239 red=255,0,0

# Failures go to a copy of the error output taken now, so that a check failing inside a
# silenced poll still says why.
exec 3>&2

# Each line carries the seconds since the run began, to show where a slow machine spends them.
pass() { echo "ok   - [${SECONDS}s] $*"; }
fail() {
  echo "FAIL - [${SECONDS}s] $*" >&3
  # What the screen showed when the check failed, for the review.
  [ -n "${E2E_OUT:-}" ] && [ -n "${DISPLAY:-}" ] && import -window root "$E2E_OUT/failure.png" 2>/dev/null
  # A check that fails because the program has gone says so.
  if [ -n "${APP_PID:-}" ] && ! alive "$APP_PID"; then
    wait "$APP_PID" 2>/dev/null
    echo "       (the program under test has ended, exit status $?)" >&3
  fi
  exit 1
}

# Screenshot of the whole screen to $E2E_OUT/NAME.png; sets SHOT to its path.
shot() {
  SHOT="$E2E_OUT/$1.png"
  import -window root "$SHOT" 2>/dev/null || fail "screenshot $1 could not be taken"
}

# "r,g,b" of one pixel of a picture file.
rgb() {
  convert "$1" -format '%[fx:round(255*p{'"$2,$3"'}.r)],%[fx:round(255*p{'"$2,$3"'}.g)],%[fx:round(255*p{'"$2,$3"'}.b)]' info:
}

# Succeeds when the pixel (X, Y) of FILE is R,G,B within TOLERANCE per channel (default 0).
rgb_near() {
  local file=$1 x=$2 y=$3 want=$4 tol=${5:-0} got
  got=$(rgb "$file" "$x" "$y")
  local IFS=,
  local -a g=($got) w=($want)
  local i d
  for i in 0 1 2; do
    d=$(( g[i] - w[i] )); d=${d#-}
    [ "$d" -le "$tol" ] || return 1
  done
}

expect_rgb() {
  local what=$1 file=$2 x=$3 y=$4 want=$5 tol=${6:-0}
  rgb_near "$file" "$x" "$y" "$want" "$tol" ||
    fail "$what: pixel ($x,$y) is ($(rgb "$file" "$x" "$y")), expected ($want)"
  pass "$what: pixel ($x,$y) is ($want)"
}

# Number of pixels in the W×H region at (X, Y) of FILE whose colour is R,G,B within FUZZ per
# cent (ImageMagick's colour distance; default 0, exact).
count_colour() {
  local file=$1 x=$2 y=$3 w=$4 h=$5 colour=$6 fuzz=${7:-0} region differing
  region=$(mktemp --suffix=.png)
  convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -alpha off "$region"
  differing=$(compare -metric AE -fuzz "${fuzz}%" "$region" -size "${w}x${h}" "xc:rgb($colour)" null: 2>&1)
  rm -f "$region"
  echo $(( w * h - $(printf '%.0f' "$differing") ))
}

# Cuts the W×H region at (X, Y) out of FILE into OUT.
crop() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "$6"
}

# The Czech text tesseract reads in FILE, its lines and spaces run into single spaces: one line
# of a control (--psm 7), or the block of lines of a caption (--psm 6).
read_czech_line() { tesseract "$1" - -l ces --psm 7 2>/dev/null | tr -s ' \n' ' ' | sed 's/ *$//'; }
read_czech_block() { tesseract "$1" - -l ces --psm 6 2>/dev/null | tr -s ' \n' ' ' | sed 's/^ *//; s/ *$//'; }

# Number of pixels that differ between two pictures of the same size.
differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1 | sed 's/ .*//'
}

# Largest channel value anywhere in FILE outside the W×H rectangle at (X, Y):
# 0 means the rest of the screen is black.
brightest_outside() {
  local file=$1 x=$2 y=$3 w=$4 h=$5
  black_out_ledger_button "$file"
  convert "$file" -alpha off -fill black \
    -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" "${LEDGER_BUTTON_BLACKOUT[@]}" \
    -format '%[fx:round(255*maxima)]' info:
}

# The ledger panel's button stands on the black at the screen's top right corner (88 x 24,
# 8 pixels in from both edges; up to 2.5 times that in the projector mode) wherever the main
# window leaves it room. Sets LEDGER_BUTTON_BLACKOUT to the drawing operations that black that
# corner of FILE out, so that the checks of the window against the black see the window alone.
black_out_ledger_button() {
  local w
  w=$(identify -format '%w' "$1")
  LEDGER_BUTTON_BLACKOUT=(-fill black -draw "rectangle $((w - 224)),0 $((w - 1)),79")
}

# The box around everything that is not black in a screenshot: "WxH+X+Y".
drawn_box() {
  # A black frame first, so that the box is cut against black even where the window fills
  # the screen's corners; then its one pixel taken off the offsets again.
  local w h x y
  black_out_ledger_button "$1"
  read -r w h x y <<<"$(convert "$1" "${LEDGER_BUTTON_BLACKOUT[@]}" -bordercolor black -border 1 -trim -format '%w %h %X %Y' info:)"
  echo "${w}x${h}+$(( x - 1 ))+$(( y - 1 ))"
}

# Moves the pointer and waits until it got there. (xdotool's --sync waits for a motion event,
# which never comes when the pointer already stands there.)
pointer_to() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$X,$Y" = "$1,$2" ] || xdotool mousemove --sync "$1" "$2"
}

# --- the program's process and windows ---------------------------------------------------

# Starts a program in its own process group; sets APP_PID.
app_start() {
  local log=$1; shift
  start_group "$log" "$@"
  APP_PID=$STARTED_PID
}

# Visible windows of a process that the window manager manages (as a taskbar would see them).
managed_windows_of() {
  local pid=$1 w wpid
  for w in $(xprop -root _NET_CLIENT_LIST | sed 's/.*#//; s/,/ /g'); do
    wpid=$(xprop -id "$w" _NET_WM_PID 2>/dev/null | sed -n 's/.*= //p')
    [ "$wpid" = "$pid" ] && echo "$w"
  done
}

# Visible window of a process with the given size; prints its id.
window_of_size() {
  local pid=$1 size=$2 w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: //p')" = "$size" ] &&
      { echo "$w"; return 0; }
  done
  return 1
}

# Sets WX WY WW WH to the window's position on the screen and size.
window_geometry() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
}

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Waits up to TIMEOUT seconds for the process to end; sets EXIT_STATUS and EXIT_MS (time
# from the call to the end). Fails the check when it is still running.
expect_exit() {
  local pid=$1 timeout=$2 what=$3 start end
  start=$(date +%s%N)
  local deadline=$(( start + timeout * 1000000000 ))
  while alive "$pid"; do
    [ "$(date +%s%N)" -ge "$deadline" ] && fail "$what: the program still runs after ${timeout} s"
    sleep 0.02
  done
  end=$(date +%s%N)
  EXIT_MS=$(( (end - start) / 1000000 ))
  wait "$pid"
  EXIT_STATUS=$?
}
