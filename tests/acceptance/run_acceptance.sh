#!/usr/bin/env bash
# Runs one acceptance case of an area: the area's check script <case>.sh,
# sourced after the player's display and checks, in a fresh folder.
#   run_acceptance.sh <wym> <area folder> <out folder> <case> [headless|x11]
# The check script finds the area's applications in $fixtures (`own` copies
# its scripts and classes into the run's folder) and ends the case with
# `fail` when the application does not show what it must.
set -uo pipefail
wym=$1 fixtures=$2 out=$3 case=$4 mode=${5:-headless}
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$out" && mkdir -p "$out/work" && cd "$out" || exit 1
export WYM_WORKDIR="$out/work"
unset WYM_TIMEOUT_MS WYM_DIALOG_ANSWER

source "$here/../player/display.sh"
use_display "$out" "$mode"
source "$here/../player/player_checks.sh"

# shoot_window <application> <title>: runs the application to its end and
# leaves a picture of its window <title> in $picture: headless the window's
# last picture, on the X server one taken 0.7 s after the window shows. A
# run that ends with another status than 0, or leaves no picture, fails.
shoot_window() {
  local app=$1 title=$2 status=0 pid
  mkdir -p "$out/shots"
  picture="$out/shots/$title.ppm"
  if [ "$mode" = headless ]; then
    WYM_HEADLESS_SHOTS="$out/shots" "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt" || status=$?
  else
    "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt" &
    pid=$!
    for _ in $(seq 50); do
      xwininfo -display "$DISPLAY" -name "$title" >/dev/null 2>&1 && break
      sleep 0.1
    done
    sleep 0.7
    import -depth 8 -display "$DISPLAY" -window "$title" "ppm:$picture"
    wait "$pid" || status=$?
  fi
  [ "$status" = 0 ] || fail "wym exited with $status: $(cat "$out/stderr.txt")"
  [ -f "$picture" ] || fail "no picture of the window"
}

# keys_until_end <application> <title> <key>...: runs the application on
# the X server, presses the keys on its window <title> through XTest and
# waits up to 5 s for it to end by itself; a run still going then fails,
# with what the application wrote to the file $log in the message.
keys_until_end() {
  local app=$1 title=$2 pid key
  shift 2
  "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  pid=$!
  "$X_INPUT" shown "$title" || fail "the window $title was not shown"
  for key in "$@"; do
    "$X_INPUT" key "$title" "$key" || fail "x_input could not press $key"
    sleep 0.3
  done
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "the application did not end after $*: $(tr '\n' ' ' < "$log")"
  fi
  wait "$pid"
}

[ -f "$fixtures/$case.sh" ] || { echo "unknown case $case"; exit 2; }
source "$fixtures/$case.sh"
echo "$case ($mode${WYM_TEST_WM:+ under $WYM_TEST_WM}): passed"
