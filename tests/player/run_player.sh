#!/usr/bin/env bash
# Runs the player `wym` on one case in a fresh folder and checks its exit
# status, what it printed and what the application wrote.
#   run_player.sh <wym> <fixtures folder> <out folder> <case> [headless|x11]
# The x11 form starts a private Xvfb and skips (status 77) without one.
set -uo pipefail
wym=$1 fixtures=$2 out=$3 case=$4 mode=${5:-headless}

rm -rf "$out" && mkdir -p "$out/work" && cd "$out" || exit 1
export WYM_WORKDIR="$out/work"
unset WYM_TIMEOUT_MS WYM_DIALOG_ANSWER

if [ "$mode" = x11 ]; then
  command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$out/display" >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null' EXIT
  for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
  [ -s "$out/display" ] || { echo "Xvfb did not start: skipped"; exit 77; }
  export DISPLAY=":$(tr -d '[:space:]' < "$out/display")"
  unset WYM_HEADLESS
else
  unset DISPLAY
  export WYM_HEADLESS=1
fi

fail() { echo "$case: $*"; echo "--- standard error"; cat "$out/stderr.txt"; exit 1; }

# run <expected status> <arguments...>
run() {
  local want=$1; shift
  "$wym" "$@" >"$out/stdout.txt" 2>"$out/stderr.txt"
  local got=$?
  [ "$got" -eq "$want" ] || fail "exit status $got, expected $want"
}

expect_text() { grep -qF -- "$1" "$out/stderr.txt" || fail "standard error lacks: $1"; }

case "$case" in
  missing_file)
    WYM_DIALOG_ANSWER=0 run 1 "$out/absent.yobj"
    expect_text "The specified file \"$out/absent.yobj\" is not found or it is not a ScriptY file."
    expect_text "Please verify the file name and start the application again."
    ;;
  no_file)
    # The usage, and a status that no run ends with.
    run 2
    expect_text "Please start WYM from a ScriptY file (*.yobj, *.ycls, *.yexe, or *.ybin)."
    ;;
  writes_and_quits)
    run 0 "$fixtures/writes_and_quits.yobj"
    [ -f note.txt ] || fail "the application wrote no note.txt"
    diff -u "$fixtures/note.txt.expected" note.txt || fail "note.txt differs"
    ;;
  error_report_fails_the_run)
    # An unhandled error's report answered "ignore" (as it is unattended):
    # the enter block goes on and quits, but the run ends with status 1.
    WYM_DIALOG_ANSWER=0 run 1 "$fixtures/nests_too_deeply.yobj"
    expect_text "Script calls nested too deeply"
    expect_text "Run-time Script Exception Report"
    [ -f note.txt ] || fail "the run did not go on after the report"
    ;;
  restart_option)
    # "-p" with the file: the application runs; no installed player is found
    # under the private system folder, so nothing else starts.
    run 0 -p "$fixtures/writes_and_quits.yobj"
    [ -f note.txt ] || fail "the application wrote no note.txt"
    ;;
  beside_the_player)
    # A player named "show.demo" without arguments runs "show.yexe" beside
    # it, else "show.yobj".
    cp "$wym" show.demo
    cp "$fixtures/writes_and_quits.yobj" show.yobj
    wym="$out/show.demo"
    run 0
    [ -f note.txt ] || fail "show.yobj did not run"
    echo "not a ScriptY file" > show.yexe
    WYM_DIALOG_ANSWER=0 run 1
    expect_text "The specified file \"$out/show.yexe\" is not found or it is not a ScriptY file."
    ;;
  keeps_settings)
    # An application whose style saves the registry leaves its settings,
    # title included, in the persistent folder beside it.
    cp "$fixtures/keeps_settings.yobj" keeper.yobj
    run 0 "$out/keeper.yobj"
    settings="$out/persistent/settings/AppSetting.yspc"
    [ -f "$settings" ] || fail "no $settings"
    grep -qF "Remembered by wym" "$settings" || fail "the settings lack the title: $(cat "$settings")"
    ;;
  unpacks_package)
    # A package with the comment "ypkgD" is unpacked into a fresh private
    # folder under $TMPDIR; one that names an entry outside its folder
    # writes nothing and fails.
    mkdir -p "$out/tmp" && export TMPDIR="$out/tmp"
    run 0 "$fixtures/content.ypkg"
    found=$(find "$out/tmp" -path '*/game/hello.txt' | wc -l)
    [ "$found" -eq 1 ] || fail "the package was not unpacked once: $(find "$out/tmp")"
    rm -rf "$out/tmp" && mkdir -p "$out/tmp"
    run 1 "$fixtures/slip.ypkg"
    [ -z "$(find "$out/tmp" -type f)" ] || fail "a refused package wrote $(find "$out/tmp" -type f)"
    [ ! -e "$out/evil.txt" ] && [ ! -e "$out/../evil.txt" ] || fail "an entry escaped its folder"
    ;;
  compile_error)
    # A script that does not compile at start: the log keeps its header and
    # lines, the report shows them, and the run fails.
    run 1 "$fixtures/compile_error.yobj"
    log="$out/work/work/error.log"
    [ -f "$log" ] || fail "no $log"
    head -n 2 "$log" | diff -u - <(printf 'In File "%s": 1 error\n\terror at (4,18): HexNumErr1\n' \
      "$fixtures/compile_error.yobj") || fail "the error log differs"
    expect_text "Run-Time Script Error Report:"
    expect_text "error at (4,18): HexNumErr1"
    ;;
  hello_ticks)
    # The sample's schedule ticks every second, each tick written to
    # ticks.txt; the run ends by its time limit.
    cp "$fixtures/../../../examples/hello/hello.yobj" hello.yobj
    WYM_TIMEOUT_MS=10000 run 124 "$out/hello.yobj"
    ticks=$(find "$out" -name ticks.txt | head -n 1)
    [ -n "$ticks" ] || fail "the sample wrote no ticks.txt"
    count=$(sed -n 's/.*count:Int=\([0-9]*\);.*/\1/p' "$ticks")
    [ "${count:-0}" -ge 2 ] || fail "the sample ticked ${count:-0} times: $(cat "$ticks")"
    ;;
  hello_one_window)
    # The sample's window is the application's only top-level window.
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    command -v xwininfo >/dev/null || { echo "no xwininfo: skipped"; exit 77; }
    cp "$fixtures/../../../examples/hello/hello.yobj" hello.yobj
    WYM_TIMEOUT_MS=20000 "$wym" "$out/hello.yobj" >"$out/stdout.txt" 2>"$out/stderr.txt" &
    player=$!
    named() { xwininfo -root -children | grep -E '^ +0x[0-9a-f]+ "'; }
    for _ in $(seq 150); do named | grep -qF '"Hello from wym"' && break; sleep 0.1; done
    sleep 1
    windows=$(named)
    kill "$player" 2>/dev/null
    wait "$player"
    [ -n "$windows" ] || fail "no window opened"
    [ "$(echo "$windows" | wc -l)" -eq 1 ] || fail "more than one top-level window: $windows"
    ;;
  loops_forever)
    WYM_TIMEOUT_MS=500 run 124 "$fixtures/loops_forever.yobj"
    ;;
  stays_open)
    WYM_TIMEOUT_MS=500 run 124 "$fixtures/stays_open.yobj"
    ;;
  *) echo "unknown case $case"; exit 2 ;;
esac
echo "$case ($mode): passed"
