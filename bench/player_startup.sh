#!/usr/bin/env bash
# The player's start-up: `wym` runs the sample application of examples/
# headless until its window is open (its enter block opens it; a run-time
# limit of one millisecond, counted from the end of loading, ends the run
# there), beside the Lua interpreter starting with nothing to do. Each side
# runs five times; the least CPU time (user + system) and the least peak
# memory (maximum resident set) count. Beside Lua, the player's figures
# are set against the goals of a start-up (50 ms of CPU, 30 MB), and the
# shared libraries it has initialised by then are counted:
#   start-up time: engine / Lua 5.4 ratio = <x>
#   start-up memory: engine / Lua 5.4 ratio = <x>
#   start-up time: engine / goal of 50 ms ratio = <x>
#   start-up memory: engine / goal of 30 MB ratio = <x>
#
#   bench/player_startup.sh [<wym>]
# <wym> defaults to $WYM_PREFIX/bin/wym (~/.local/bin/wym).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wym=${1:-${WYM_PREFIX:-$HOME/.local}/bin/wym}
command -v lua5.4 >/dev/null || { echo "player_startup: lua5.4 is not installed" >&2; exit 1; }
[ -x "$wym" ] || { echo "player_startup: no player at $wym (tools/setup.sh run installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/system/work" "$work/run"
export WYM_HEADLESS=1 WYM_WORKDIR="$work/system" WYM_TIMEOUT_MS=1
unset DISPLAY

# "<cpu seconds> <max resident kB>" of a command; 124 is the player's
# status when the run-time limit ended it.
measure() {
  local out=$work/time.txt status=0
  (cd "$work/run" && /usr/bin/time -f '%U %S %M' -o "$out" "$@" >/dev/null 2>"$work/stderr.txt") || status=$?
  if [ $status -ne 0 ] && [ $status -ne 124 ]; then
    echo "player_startup: '$*' ended with status $status:" >&2
    tail -5 "$work/stderr.txt" >&2
    return $status
  fi
  # time writes a line of its own first when the status is not 0.
  tail -1 "$out" | awk '{ printf "%.3f %d\n", $1 + $2, $3 }'
}

# The least CPU time and the least peak memory of five runs.
least_of_five() {
  local best_cpu="" best_kb="" cpu kb
  for _ in 1 2 3 4 5; do
    read -r cpu kb < <(measure "$@")
    best_cpu=$(awk -v a="$cpu" -v b="${best_cpu:-$cpu}" 'BEGIN { print (a < b ? a : b) }')
    best_kb=$((kb < ${best_kb:-$kb} ? kb : ${best_kb:-$kb}))
  done
  echo "$best_cpu $best_kb"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

# The sample writes beside itself: a copy in the run folder may do so
# without asking.
cp "$here/../examples/hello/hello.yobj" "$work/run/"
read -r wym_cpu wym_kb < <(least_of_five "$wym" "$work/run/hello.yobj")
[ -s "$work/run/hello.txt" ] || { echo "player_startup: the sample did not reach its window" >&2; exit 1; }
read -r lua_cpu lua_kb < <(least_of_five lua5.4 -e '')
# A CPU time below the clock's resolution counts as 10 ms.
lua_cpu_counted=$(awk -v c="$lua_cpu" 'BEGIN { print (c > 0.01 ? c : 0.01) }')
# The dynamic loader names each library as it initialises it.
libraries=$( (cd "$work/run" && LD_DEBUG=libs "$wym" "$work/run/hello.yobj" 2>&1 >/dev/null) |
  grep -c 'calling init:' || true)
echo "start-up: wym ${wym_cpu} s ${wym_kb} kB (${libraries} shared libraries), lua5.4 ${lua_cpu} s ${lua_kb} kB"
echo "start-up time: engine / Lua 5.4 ratio = $(ratio "$wym_cpu" "$lua_cpu_counted")"
echo "start-up memory: engine / Lua 5.4 ratio = $(ratio "$wym_kb" "$lua_kb")"
echo "start-up time: engine / goal of 50 ms ratio = $(ratio "$wym_cpu" 0.050)"
echo "start-up memory: engine / goal of 30 MB ratio = $(ratio "$wym_kb" 30720)"
