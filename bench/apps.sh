#!/usr/bin/env bash
# The three applications of examples/ run on a private Xvfb, sound to the
# null device: "Coin run" with nobody steering for a round of thirty
# seconds (a copy of the game whose round and clock are set to thirty), the
# album with its own pictures for ten (the file dialogue answered at once)
# and the screen saver, full screen, with nobody waking it, for ten. Per
# application it prints the frames per second (over the whole run,
# start-up included), the peak memory (maximum resident set) and the CPU
# time (user + system, to the microsecond) of a frame. The game's frames
# are the guard's steps, counted in the game's state by a line added to the
# copy and written once as it closes, so that the count costs no file
# access a frame; the album's are the steps of its wipes, counted by a
# handler added to a copy of the album (its pictures stand still between
# wipes: it draws 5 frames a second at most). The saver's are the steps of its camera (20
# a second at most), read from the angle its eye has turned, which a copy
# of the saver writes down. Beside the game and the album plain Cairo
# programs draw the same frames on the same server for as long (the game's
# also writes its board's text each second); the album's also plays its
# tune in a loop through OpenAL, as the album does:
#   coinrun frame CPU: engine / cairo ratio = <x>
#   coinrun memory: engine / cairo ratio = <x>
#   album frame CPU: engine / cairo ratio = <x>
#   album memory: engine / cairo ratio = <x>
#
#   bench/apps.sh [<wym>]
# <wym> defaults to $WYM_PREFIX/bin/wym (~/.local/bin/wym).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wym=${1:-${WYM_PREFIX:-$HOME/.local}/bin/wym}
[ -x "$wym" ] || { echo "apps: no player at $wym (tools/setup.sh run installs it)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "apps: Xvfb is not installed" >&2; exit 1; }

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")" ALSOFT_DRIVERS=null WYM_WORKDIR="$work/system"
unset WYM_HEADLESS
mkdir -p "$work/system"

cc -O2 -o "$work/cpu_time" "$here/apps/cpu_time.c"

# measure <name> <command...>: "<cpu seconds> <max resident kB> <wall
# seconds>"; 124 is the player's status when the run-time limit ended it.
measure() {
  local name=$1 status=0; shift
  "$work/cpu_time" "$work/$name.time" "$@" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  if [ $status -ne 0 ] && [ $status -ne 124 ]; then
    echo "apps: $name ended with status $status:" >&2
    tail -5 "$work/$name.err" >&2
    exit 1
  fi
  cat "$work/$name.time"
}

report() {
  local name=$1 frames=$2 cpu=$3 kb=$4 wall=$5
  awk -v n="$name" -v f="$frames" -v c="$cpu" -v k="$kb" -v w="$wall" 'BEGIN {
    printf "%s: %.1f frames per second, peak memory %d kB, CPU time of a frame %.2f ms\n", n, f / w, k, (f > 0 ? 1000 * c / f : 0) }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

round=30
cp -r "$here/../examples/game" "$work/game"
sed -i "s|^    at 10000 do\$|    at ${round}000 do|; s|^    left : Int = 10;\$|    left : Int = $round;\n    frames : Int = 0;|" "$work/game/main.yobj"
sed -i 's|^      Place(guard, 180, state.guard_y);$|&\n      state.frames = state.frames + 1;|; s|^      Quit();$|      CreateTextFile(AppPath() + "/frames.txt", "w", StrValueOf(state.frames));\n&|' "$work/game/main.yobj"
read -r game_cpu game_kb game_wall < <(measure coinrun env WYM_TIMEOUT_MS=$((2 * round * 1000)) "$wym" "$work/game/main.yobj")
game_frames=$(cat "$work/game/frames.txt")
report coinrun "$game_frames" "$game_cpu" "$game_kb" "$game_wall"

cp -r "$here/../examples/album" "$work/album"
sed -i 's|^      animation = run;$|&\n      func OnTransitionStep()\n      {\n        CreateTextFile(AppPath() + "/frames.txt", "a", "f");\n      }|' "$work/album/main.yobj"
read -r album_cpu album_kb album_wall < <(measure album env WYM_TIMEOUT_MS=10000 WYM_DIALOG_ANSWER=0 "$wym" "$work/album/main.yobj")
album_frames=$(wc -c <"$work/album/frames.txt" 2>/dev/null || echo 0)
report album "$album_frames" "$album_cpu" "$album_kb" "$album_wall"

cp -r "$here/../examples/saver" "$work/saver"
sed -i 's|^  func OnKey(key: Int): Int$|  object eye_log : Schedule\n  {\n    at 0 for every 250 do\n    {\n      CreateTextFile(AppPath() + "/eye.txt", "a", StrValueOf(world.eye_position) + "\\n");\n    };\n  };\n\n&|; s|^    world.round_trip.Start();$|&\n    eye_log.Start();|' "$work/saver/main.yobj"
read -r saver_cpu saver_kb saver_wall < <(measure saver env WYM_TIMEOUT_MS=10000 "$wym" "$work/saver/main.yobj")
# The eye circles the centre (0, 10, 0) from (0, 30, 120), 0.9 degrees a
# step: the turn summed from the notes, whose steps are far below a half
# turn each.
saver_frames=$(tr -d '()' <"$work/saver/eye.txt" 2>/dev/null | awk -F, '
  { a = atan2($1, $3); if (NR > 1) { d = a - last; if (d > 3.14159) d -= 6.28319; if (d < -3.14159) d += 6.28319; turn += d } last = a }
  END { printf "%d\n", (turn < 0 ? -turn : turn) * 180 / 3.14159 / 0.9 }')
report saver "${saver_frames:-0}" "$saver_cpu" "$saver_kb" "$saver_wall"

cc -O2 -o "$work/coinrun_cairo" "$here/apps/coinrun_cairo.c" $(pkg-config --cflags --libs cairo x11)
read -r cairo_cpu cairo_kb cairo_wall < <(measure cairo "$work/coinrun_cairo" $round)
cairo_frames=$(cat "$work/cairo.out")
report "coinrun (cairo)" "$cairo_frames" "$cairo_cpu" "$cairo_kb" "$cairo_wall"
echo "coinrun frame CPU: engine / cairo ratio = $(ratio "$(awk -v c="$game_cpu" -v f="$game_frames" 'BEGIN { print c / f }')" \
  "$(awk -v c="$cairo_cpu" -v f="$cairo_frames" 'BEGIN { print (c > 0.01 ? c : 0.01) / f }')")"
echo "coinrun memory: engine / cairo ratio = $(ratio "$game_kb" "$cairo_kb")"

cc -O2 -o "$work/album_cairo" "$here/apps/album_cairo.c" $(pkg-config --cflags --libs cairo x11 openal)
read -r acairo_cpu acairo_kb acairo_wall < <(measure album_cairo "$work/album_cairo" "$here/../examples/album/pictures" \
  "$here/../examples/album/music.wav" 10)
acairo_frames=$(cat "$work/album_cairo.out")
report "album (cairo)" "$acairo_frames" "$acairo_cpu" "$acairo_kb" "$acairo_wall"
echo "album frame CPU: engine / cairo ratio = $(ratio "$(awk -v c="$album_cpu" -v f="$album_frames" 'BEGIN { print (f > 0 ? c / f : 0) }')" \
  "$(awk -v c="$acairo_cpu" -v f="$acairo_frames" 'BEGIN { print (c > 0.01 ? c : 0.01) / f }')")"
echo "album memory: engine / cairo ratio = $(ratio "$album_kb" "$acairo_kb")"
