# shellcheck shell=bash disable=SC2154  # the screen, the program and the helpers come from run_e2e.sh
# A second start while the running copy is frozen (stopped with SIGSTOP, as a hung or
# suspended process is): the running copy cannot answer, and every later start must still show
# a window of its own within a few seconds instead of ending showing nothing or hanging. The
# running copy then carries on (SIGCONT) and still holds the place: a later start brings it to
# the front, which check_second_start checks after this one.
# Source after xsession.sh and checks.sh, inside run_e2e.sh, whose screen variables it uses.

readonly frozen_copy_starts=12      # more than the running copy's listen backlog takes
readonly frozen_copy_window_ms=3000 # from a start to its window on the screen

# Sets FROZEN_WINDOW to a visible window of the process with the screen's size.
frozen_copy_window_of() { FROZEN_WINDOW=$(window_of_size "$1" "${screen_w}x${screen_h}"); }
# Shown a window, or ended without one: either way there is nothing more to wait for.
frozen_copy_settled() { frozen_copy_window_of "$1" || ! alive "$1"; }

# The running copy is APP_PID. Counts every start's outcome and fails at the end, so that a
# failure tells how many starts showed a window, how many ended showing nothing and how many
# hung; the time from each start to its window goes to frozen-copy-timing.txt.
check_starts_beside_frozen_copy() {
  local first=$APP_PID i pid started ms windows=0 nothing=0 hung=0 timings=""
  kill -STOP "$first" || fail "the running copy could not be stopped"
  pass "the running copy (pid $first) stopped with SIGSTOP"
  for ((i = 1; i <= frozen_copy_starts; i++)); do
    started=$(date +%s%N)
    app_start "$E2E_OUT/program-beside-frozen-$i.log" "$program"
    pid=$APP_PID
    # wait_until counts whole seconds: one more than the limit, which the time taken checks.
    wait_until $(( frozen_copy_window_ms / 1000 + 1 )) frozen_copy_settled "$pid"
    ms=$(( ($(date +%s%N) - started) / 1000000 ))
    if frozen_copy_window_of "$pid" && [ "$ms" -le $frozen_copy_window_ms ]; then
      windows=$((windows + 1)) timings+=" $i:${ms}ms"
      # Ended as the user ends it: by closing its window, with status 0.
      wmctrl -i -c "$FROZEN_WINDOW"
      expect_exit "$pid" 10 "closing the window of start $i beside the frozen copy"
      [ "$EXIT_STATUS" = 0 ] || fail "start $i beside the frozen copy ended with status $EXIT_STATUS on closing its window"
    elif alive "$pid"; then
      hung=$((hung + 1)) timings+=" $i:hung"
      stop_group "$pid"; wait "$pid" 2>/dev/null
    else
      nothing=$((nothing + 1)) timings+=" $i:nothing"
      wait "$pid" 2>/dev/null
    fi
  done
  APP_PID=$first
  echo "starts beside a frozen copy on ${screen_size}${XSESSION_WM:+ ($XSESSION_WM)}:$timings" >>"$E2E_OUT/frozen-copy-timing.txt"
  kill -CONT "$first"
  [ "$windows" = $frozen_copy_starts ] ||
    fail "of $frozen_copy_starts starts beside the frozen copy $windows showed a window of their own within $frozen_copy_window_ms ms, $nothing ended showing nothing, $hung hung ($timings )"
  pass "each of $frozen_copy_starts starts beside the frozen copy showed a window of its own:$timings"
  alive "$first" || fail "the running copy ended while it was stopped"
  pass "the running copy carries on after SIGCONT"
}
