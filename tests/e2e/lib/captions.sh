# shellcheck shell=bash disable=SC2154  # the screen, window and layout variables come from run_e2e.sh
# The commentary's captions on the screen, checked as a user and a clock see them: where they
# stand, what they read (Czech OCR), when they change against what the sound server plays, and
# that they leave everything else on the screen as it was. Source after checks.sh and
# layout.sh, inside run_e2e.sh, whose screen and window helpers they use.

caption_sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
readonly caption_table=$caption_sources/resources/captions.tsv
readonly narration_wave=$caption_sources/resources/AUDIO1.wav
# What the caption must never cover: the settings, the read-outs, the results, the buttons and
# the cylinder with its gas, piston, pipes, valves, arrows and T1/T2 labels (the cycle's curve
# and area below the band are checked as the part of the diagram under it).
readonly caption_must_not_cover="layout_heaterTemperature layout_coolerTemperature layout_largestVolume
  layout_animationSpeed layout_heaterTemperatureText layout_coolerTemperatureText layout_largestVolumeText
  layout_smallestVolumeText layout_temperatureReadout layout_volumeReadout layout_pressureReadout
  layout_workReadout layout_heatFromHeater layout_heatToCooler layout_efficiency
  layout_startButton layout_pauseButton layout_resetButton layout_closeBox layout_commentaryPlay
  layout_commentaryStop layout_titlePicture layout_restingGas layout_movingGas layout_piston
  layout_v1Mark layout_v2MarkCylinder layout_heaterPipe layout_coolerPipe layout_heaterValveOpen
  layout_heaterValveClosed layout_coolerValveOpen layout_coolerValveClosed layout_heatInArrow
  layout_heatOutArrow layout_heaterPipeLabel layout_coolerPipeLabel"
# shellcheck disable=SC2086  # a list of names
window_layout_load "${TEPLOBEH_WINDOW_LAYOUT:-}" $caption_must_not_cover layout_captionBand layout_diagramLayer
# A caption differs from what stood there before, or from another caption, in at least this
# many pixels; a frame of the same caption in none.
readonly caption_change_pixels=50
# How far a caption may come before or after its time in the recording.
readonly caption_tolerance=0.3
readonly caption_watch_seconds=5

caption_text() { sed -n "$1p" "$caption_table" | cut -f3; }
caption_start_seconds() { sed -n "$1p" "$caption_table" | awk -F'\t' '{ printf "%.4f", $1 / 44100 }'; }
# Seconds into the recording of its first sample as loud as the monitor listens for.
recording_onset_seconds() {
  python3 - "$narration_wave" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()[44:]
samples = struct.unpack('<%dh' % (len(data) // 2), data)
print('%.4f' % (next(i for i, s in enumerate(samples) if abs(s) >= 1000) / 44100))
PY
}
now() { date +%s.%N; }
fsub() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }
fabs_within() { awk -v d="$1" -v t="$2" 'BEGIN { exit !(d <= t && -d <= t) }'; }
times() { awk -v s="$1" -v p="$2" 'BEGIN { printf "%d", s * p + 0.5 }'; }

# Where the caption must stand on the screen, for the main window drawn at BX, BY at scale S:
# "below" on the black under the window, "band" over the top of its diagram, in the window's
# caption band. Sets cap_x cap_y cap_w cap_h.
caption_place() {
  local where=$1 s=$2 bx=$3 by=$4 x y w h
  if [ "$where" = below ]; then
    cap_x=$bx cap_y=$(( by + window_h )) cap_w=$window_w cap_h=80
    [ $(( cap_y + cap_h )) -le "$screen_h" ] || cap_h=$(( screen_h - cap_y ))
  else
    read -r x y w h <<<"$layout_captionBand"
    cap_x=$(( bx + $(times "$s" "$x") )) cap_y=$(( by + $(times "$s" "$y") ))
    cap_w=$(times "$s" "$w") cap_h=$(times "$s" "$h")
  fi
}

# Each part of the window that matters, and the diagram under the caption's band where the
# cycle is drawn, shows the same pixels in the two screenshots.
check_regions_unchanged() {
  local s=$1 bx=$2 by=$3 without=$4 with=$5 name x y w h differing band_y band_h
  read -r _ band_y _ band_h <<<"$layout_captionBand"
  read -r x y w h <<<"$layout_diagramLayer"
  local cycle_area="$x $(( band_y + band_h )) $w $(( y + h - band_y - band_h ))"
  for name in $caption_must_not_cover cycle_area; do
    if [ "$name" = cycle_area ]; then read -r x y w h <<<"$cycle_area"; else read -r x y w h <<<"${!name}"; fi
    x=$(( bx + $(times "$s" "$x") )) y=$(( by + $(times "$s" "$y") ))
    w=$(times "$s" "$w") h=$(times "$s" "$h")
    # Only what the screen shows of it.
    [ $(( x + w )) -le "$screen_w" ] || w=$(( screen_w - x ))
    [ $(( y + h )) -le "$screen_h" ] || h=$(( screen_h - y ))
    [ "$w" -gt 0 ] && [ "$h" -gt 0 ] || continue
    crop "$without" "$x" "$y" "$w" "$h" "$CROPS/region-without.png"
    crop "$with" "$x" "$y" "$w" "$h" "$CROPS/region-with.png"
    differing=$(differing_pixels "$CROPS/region-without.png" "$CROPS/region-with.png")
    [ "$differing" = 0 ] || fail "the caption covers ${name#layout_}: $differing of its pixels changed"
  done
  pass "with a caption showing, the cylinder, the cycle, the settings, the read-outs, the results and the buttons show the same pixels as without"
}

# No setting, read-out or result of the window lies in the caption's place.
check_caption_covers_nothing() {
  local s=$1 bx=$2 by=$3 name x y w h x0 y0 x1 y1
  for name in $caption_must_not_cover; do
    read -r x y w h <<<"${!name}"
    x0=$(( bx + $(times "$s" "$x") )) y0=$(( by + $(times "$s" "$y") ))
    x1=$(( bx + $(times "$s" $(( x + w ))) )) y1=$(( by + $(times "$s" $(( y + h ))) ))
    if [ $x0 -lt $(( cap_x + cap_w )) ] && [ $x1 -gt $cap_x ] && [ $y0 -lt $(( cap_y + cap_h )) ] && [ $y1 -gt $cap_y ]; then
      fail "the caption's place ${cap_w}x${cap_h}+${cap_x}+${cap_y} covers ${name#layout_}"
    fi
  done
  pass "the caption's place ${cap_w}x${cap_h}+${cap_x}+${cap_y} covers no setting, read-out or result"
}

caption_crop() { crop "$1" "$cap_x" "$cap_y" "$cap_w" "$cap_h" "$2"; }
caption_shows() { shot "$1"; caption_crop "$SHOT" "$CROPS/caption-now.png"; [ "$(differing_pixels "$CROPS/caption-now.png" "$CROPS/caption-none.png")" -ge $caption_change_pixels ]; }
caption_gone() { shot "$1"; caption_crop "$SHOT" "$CROPS/caption-now.png"; [ "$(differing_pixels "$CROPS/caption-now.png" "$CROPS/caption-none.png")" = 0 ]; }
# The whole screen as it was, where the caption is left out of both pictures.
same_but_caption() {
  local a=$CROPS/masked-a.png b=$CROPS/masked-b.png box="rectangle $cap_x,$cap_y $((cap_x + cap_w - 1)),$((cap_y + cap_h - 1))"
  convert "$1" -fill black -draw "$box" "$a"
  convert "$2" -fill black -draw "$box" "$b"
  differing_pixels "$a" "$b"
}

# OCR of a caption's crop, white on black, cut to the black under the last row whose left
# edge is not black (a band one line high leaves the window showing above it; the caption's
# margin keeps its left edge black), turned dark on light and enlarged for tesseract.
caption_reads() {
  local crop=$1 want=$2 what=$3 read_text top
  top=$(convert "$crop" -crop "1x${cap_h}+1+0" +repage -colorspace Gray -threshold 10% txt:- |
    awk -F'[,:]' '/^[0-9]/ && !/black|gray\(0\)/ { last = $2 } END { print last == "" ? 0 : last + 1 }')
  convert "$crop" -crop "${cap_w}x$((cap_h - top))+0+${top}" +repage -negate -resize 300% -colorspace Gray "${crop%.png}-ocr.png"
  read_text=$(read_czech_block "${crop%.png}-ocr.png")
  [ "$read_text" = "$want" ] || fail "$what: OCR reads '$read_text', expected '$want'"
  pass "$what: OCR reads '$read_text'"
}

# watch_captions CLICKED FRAMES: takes the caption's place from the screen as fast as it can
# for a few seconds after the click, then finds the first caption and the first other one
# after it. A frame counts only when the next one shows the same (a screenshot can catch the
# screen while it is being redrawn); each change is put halfway between the frame before and
# the first frame that shows it. Sets appeared and replaced (wall-clock seconds) and copies
# the two captions to $CROPS/caption-1.png and caption-2.png.
watch_captions() {
  local clicked=$1 frames=$2 started ended
  rm -rf "$frames"; mkdir -p "$frames"
  while :; do
    started=$(now)
    import -window root -crop "${cap_w}x${cap_h}+${cap_x}+${cap_y}" +repage "$frames/frame.png" 2>/dev/null
    ended=$(now)
    [ -f "$frames/frame.png" ] &&
      mv "$frames/frame.png" "$frames/$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.3f", (a + b) / 2 }').png"
    [ "$(fsub "$ended" "$clicked" | cut -d. -f1)" -ge $caption_watch_seconds ] && break
  done
  local -a list
  mapfile -t list < <(cd "$frames" && printf '%s\n' *.png | sort -n)
  local i shown="$CROPS/caption-none.png" before="" changed_at
  appeared="" replaced=""
  for ((i = 0; i + 1 < ${#list[@]}; i++)); do
    if [ "$(differing_pixels "$frames/${list[i]}" "$shown")" -ge $caption_change_pixels ] &&
       [ "$(differing_pixels "$frames/${list[i]}" "$frames/${list[i + 1]}")" = 0 ]; then
      changed_at=$(awk -v a="${before:-${list[i]%.png}}" -v b="${list[i]%.png}" 'BEGIN { printf "%.3f", (a + b) / 2 }')
      shown=$frames/${list[i]}
      if [ -z "$appeared" ]; then
        appeared=$changed_at
        cp "$shown" "$CROPS/caption-1.png"
      else
        replaced=$changed_at
        cp "$shown" "$CROPS/caption-2.png"
        break
      fi
    fi
    before=${list[i]%.png}
  done
  [ -n "$appeared" ] || fail "no caption appeared within $caption_watch_seconds s of the click"
  [ -n "$replaced" ] || fail "the first caption was not replaced within $caption_watch_seconds s of the click"
}

# check_captions below|band [projector]: a click on the commentary shows its first caption in
# its place, the second replaces it at its time in what the sound server plays, Ctrl+T takes
# them away and back, the stop button removes them, and nothing else on the screen changes.
check_captions() {
  local where=$1 mode=${2:-normal} s=1 bx=$expected_x by=$expected_y
  if [ "$mode" = projector ]; then
    app_start "$E2E_OUT/program-captions.log" "$program" --projector
    wait_until $start_timeout projector_mode_shown 30-captions-start ||
      fail "teplobeh --projector did not start scaled (drawn at $(drawn_box "$SHOT"))"
    s=$(projector_scale)
    read -r _ _ bx by <<<"$(drawn_box "$SHOT" | sed 's/[x+]/ /g')"
  else
    start_program captions
  fi
  caption_place "$where" "$s" "$bx" "$by"
  check_caption_covers_nothing "$s" "$bx" "$by"
  local x y w h
  pointer_to "$(( bx + $(times "$s" 470) ))" "$(( by + $(times "$s" 200) ))"
  shot 30-captions-before
  local before=$SHOT
  caption_crop "$before" "$CROPS/caption-none.png"

  # The sound as the null sink plays it, and the screen as fast as it can be taken.
  local onset_file=$E2E_OUT/heard-onset.txt
  rm -f "$onset_file"
  start_group "$E2E_OUT/monitor.log" python3 "$here/lib/monitor_onset.py" "$onset_file"
  local monitor=$STARTED_PID
  sleep 0.5
  read -r x y w h <<<"$commentary_button"
  pointer_to "$(( bx + $(times "$s" $((x + w / 2))) ))" "$(( by + $(times "$s" $((y + h / 2))) ))"
  local clicked
  clicked=$(now)
  xdotool click 1
  pointer_to "$(( bx + $(times "$s" 470) ))" "$(( by + $(times "$s" 200) ))"
  watch_captions "$clicked" "$E2E_OUT/caption-frames"
  wait_until 5 test -s "$onset_file" || fail "the null sink's monitor heard nothing of the commentary"
  stop_group "$monitor"
  local heard
  heard=$(cat "$onset_file")
  pass "the commentary is heard $(fsub "$heard" "$clicked") s after the click"
  caption_reads "$CROPS/caption-1.png" "$(caption_text 1)" "the first caption"
  caption_reads "$CROPS/caption-2.png" "$(caption_text 2)" "the second caption"

  # Against the recording as the sound server plays it: where its first loud sample is heard.
  local origin late1 late2
  origin=$(fsub "$heard" "$(recording_onset_seconds)")
  late1=$(fsub "$(fsub "$appeared" "$origin")" "$(caption_start_seconds 1)")
  late2=$(fsub "$(fsub "$replaced" "$origin")" "$(caption_start_seconds 2)")
  fabs_within "$late1" $caption_tolerance || fail "the first caption came $late1 s after its time in what is heard"
  fabs_within "$late2" $caption_tolerance || fail "the second caption came $late2 s after its time in what is heard"
  pass "the captions keep time with the sound: the first $late1 s, the second $late2 s after their times in the recording as heard"
  echo "caption-timing $screen_size $mode: first $late1 s, second $late2 s (heard $(fsub "$heard" "$clicked") s after the click)" \
    >>"$E2E_OUT/caption-timing.txt"

  wait_until 5 caption_shows 31-caption || fail "no caption on the screen while the commentary plays"
  check_regions_unchanged "$s" "$bx" "$by" "$before" "$SHOT"
  local differing
  differing=$(same_but_caption "$before" "$SHOT")
  [ "$differing" = 0 ] || fail "while the caption shows, $differing pixels outside it changed"
  pass "the caption changes nothing on the screen outside its place"

  xdotool key ctrl+t
  wait_until 5 caption_gone 32-captions-off || fail "Ctrl+T did not take the caption away"
  pass "Ctrl+T switches the captions off"
  xdotool key ctrl+t
  wait_until 5 caption_shows 33-captions-on || fail "Ctrl+T again did not bring the caption back"
  pass "Ctrl+T again switches them on"

  # A second click starts the commentary again, and its captions from the first.
  caption_is_first() { shot "$1"; caption_crop "$SHOT" "$CROPS/caption-now.png"; [ "$(differing_pixels "$CROPS/caption-now.png" "$CROPS/caption-1.png")" = 0 ]; }
  caption_is_first 33b-before-second-click && fail "the first caption still shows before the second click"
  read -r x y w h <<<"$commentary_button"
  pointer_to "$(( bx + $(times "$s" $((x + w / 2))) ))" "$(( by + $(times "$s" $((y + h / 2))) ))"
  xdotool click 1
  pointer_to "$(( bx + $(times "$s" 470) ))" "$(( by + $(times "$s" 200) ))"
  wait_until 10 caption_is_first 33c-restarted ||
    fail "a second click on the commentary did not bring its first caption back ($(sink_inputs) playback streams; the caption's place differs from the first caption in $(differing_pixels "$CROPS/caption-now.png" "$CROPS/caption-1.png") pixels, from no caption in $(differing_pixels "$CROPS/caption-now.png" "$CROPS/caption-none.png"))"
  pass "a second click on the commentary starts the captions again from the first"

  read -r x y w h <<<"$stop_button"
  pointer_to "$(( bx + $(times "$s" $((x + w / 2))) ))" "$(( by + $(times "$s" $((y + h / 2))) ))"
  xdotool click 1
  pointer_to "$(( bx + $(times "$s" 470) ))" "$(( by + $(times "$s" 200) ))"
  wait_until 5 caption_gone 34-stopped || fail "the stop button left the caption on the screen"
  wait_until 10 sink_inputs_are 0 || fail "the stop button left $(sink_inputs) playback streams"
  differing=$(differing_pixels "$before" "$SHOT")
  [ "$differing" = 0 ] || fail "after the stop $differing pixels of the screen differ from before the commentary"
  pass "the stop button removes the caption: the screen is as before the commentary, pixel for pixel"
  check_exit "Alt+F4" 0
}

# Without a sound server the captions run all the same, at the recording's pace from the click.
check_captions_without_sound_server() {
  local where=$1
  PULSE_SERVER=unix:$session_dir/no-sound-server start_program unheard
  caption_place "$where" 1 "$expected_x" "$expected_y"
  pointer_to "$(sx 470)" "$(sy 200)"
  shot 40-unheard-before
  caption_crop "$SHOT" "$CROPS/caption-none.png"
  local clicked late1 late2
  clicked=$(now)
  click_control $commentary_button
  pointer_to "$(sx 470)" "$(sy 200)"
  watch_captions "$clicked" "$E2E_OUT/unheard-frames"
  caption_reads "$CROPS/caption-2.png" "$(caption_text 2)" "without a sound server, the second caption"
  late1=$(fsub "$(fsub "$appeared" "$clicked")" "$(caption_start_seconds 1)")
  late2=$(fsub "$(fsub "$replaced" "$clicked")" "$(caption_start_seconds 2)")
  fabs_within "$late1" $caption_tolerance || fail "without a sound server the first caption came $late1 s after its time from the click"
  fabs_within "$late2" $caption_tolerance || fail "without a sound server the second caption came $late2 s after its time from the click"
  pass "without a sound server the captions run at the recording's pace: the first $late1 s, the second $late2 s after their times from the click"
  echo "caption-timing $screen_size no sound server: first $late1 s, second $late2 s (from the click)" >>"$E2E_OUT/caption-timing.txt"
  sink_inputs_are 0 || fail "without a sound server a stream appeared on the test's own server"
  check_exit "Alt+F4" 0
}
