#!/usr/bin/env bash
# The programs of bench/programs as whole processes: each runs through the
# installed player `wym` (headless) and through the Lua interpreter
# `lua5.4`, repeated so that each side spends about a second on it. Per
# program it prints the ratio of what one run costs on each side: the CPU
# time (user + system) of the repeated runs, less what a process that runs
# the program once takes (so that, as in bench_script, neither the start-up
# nor a first run that fills the program's data counts), divided by the
# repetitions; and for the programs that hold much data the ratio of the
# peak memory (maximum resident set) less what a process that does nothing
# takes. Last, both load a generated file of 80,000 objects: the player an
# application file of object declarations, Lua one table constructor:
#   <work>: engine / Lua 5.4 ratio = <x>
#   <work> memory: engine / Lua 5.4 ratio = <x>
#
# A busy machine makes a process take longer now and then, never shorter:
# every process is measured BENCH_TRIALS times (5 unless told), all of a
# comparison in turn, and the least CPU time and peak memory of each
# counts. Both sides spend spells of the same length, so that neither has
# more chances than the other to find the machine quiet. CPU times are the
# kernel's of the finished child, to the millisecond.
#
# With BENCH_MEASURE=instructions the figures are instead the instructions
# the processes execute, counted by Valgrind (cachegrind, without its cache
# model), which repeat to a few per cent however busy the machine (Lua
# seeds its string hashes at random at each start): each process runs
# once, the programs BENCH_COUNTED_RUNS times (3 unless told) after their
# first run, and there are no memory lines (Valgrind's own memory would be
# in them). They compare work, not time: a run of the engine may take more
# or fewer instructions a second than one of Lua.
#
#   bench/player_vs_lua.sh [<wym>] [<work> ...]
# <wym> defaults to $WYM_PREFIX/bin/wym (~/.local/bin/wym); without works,
# every program runs. BENCH_LUA_SECONDS changes the second each side spends.
# The commands measured are arrays that measure_in_turn takes by name.
# shellcheck disable=SC2034
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wym=${WYM_PREFIX:-$HOME/.local}/bin/wym
if [ $# -gt 0 ] && [ -x "$1" ] && [ ! -d "$1" ]; then wym=$1; shift; fi
target=${BENCH_LUA_SECONDS:-1}
trials=${BENCH_TRIALS:-5}
[[ $trials =~ ^[1-9][0-9]*$ ]] || { echo "player_vs_lua: BENCH_TRIALS is a count of 1 or more, not '$trials'" >&2; exit 1; }
measuring=${BENCH_MEASURE:-time}
case $measuring in
  time) unit=s ;;
  instructions)
    command -v valgrind >/dev/null || { echo "player_vs_lua: valgrind is not installed" >&2; exit 1; }
    unit=instructions trials=1 ;;
  *) echo "player_vs_lua: BENCH_MEASURE is time or instructions, not '$measuring'" >&2; exit 1 ;;
esac
command -v lua5.4 >/dev/null || { echo "player_vs_lua: lua5.4 is not installed" >&2; exit 1; }
[ -x "$wym" ] || { echo "player_vs_lua: no player at $wym (tools/setup.sh run installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/system/work"
# The classes the programs make objects of lie beside the application files.
cp "$here"/programs/*.ycls "$work/"
# A run that never quits ends after ten minutes, as a failure.
export WYM_HEADLESS=1 WYM_WORKDIR="$work/system" WYM_TIMEOUT_MS=600000
unset DISPLAY

# The Lua side: the chunk, run `reps` times; a chunk that answers a
# function has that function run instead, its set-up made once.
cat >"$work/drive.lua" <<'EOF'
local chunk = assert(loadfile(arg[1]))
local reps = tonumber(arg[2])
local first = chunk()
if type(first) == 'function' then
  for _ = 1, reps do first() end
else
  for _ = 2, reps do chunk() end
end
EOF

# The player's side: an application object whose body is the program's,
# with a schedule that calls "run" once a tick, `reps` times, and then
# quits; the main loop passes between the ticks free what a run deleted.
write_application() { # file body reps
  {
    echo "//by ULM3.00"
    echo "object Bench : Object"
    echo "{"
    cat "$2"
    cat <<EOF
  runs_done : Int = 0;
  object repeater : Schedule
  {
    style = (AutoStart);
    start_time = 0;
    object : RepeatEvent
    {
      min_interval = 0;
      max_interval = 0;
      action =
      {
        run();
        runs_done = runs_done + 1;
        if (runs_done >= $3)
          Quit();
      };
    };
  };
};
EOF
  } >"$1"
}

# "<cpu seconds> <max resident kB>" of one run of a command, or with
# BENCH_MEASURE=instructions "<instructions> 0"; fails with its status.
# The subshell's `times` gives the CPU time of its finished children (the
# command under /usr/bin/time, which measures its peak memory) in
# milliseconds: /usr/bin/time's own figures step by 10 ms.
measure_once() {
  local status=0
  if [ "$measuring" = instructions ]; then
    valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file="$work/counts.txt" "$@" >/dev/null \
      2>"$work/stderr.txt" || status=$?
    if [ $status -eq 0 ]; then
      awk '$1 == "summary:" { print $2, 0 }' "$work/counts.txt"
      return
    fi
  else
    (
      ran=0
      /usr/bin/time -f '%M' -o "$work/kb.txt" "$@" >/dev/null 2>"$work/stderr.txt" || ran=$?
      times >"$work/times.txt"
      exit $ran
    ) || status=$?
  fi
  if [ $status -ne 0 ]; then
    echo "player_vs_lua: '$*' ended with status $status:" >&2
    tail -5 "$work/stderr.txt" >&2
    return $status
  fi
  # The second line of `times`: the children's user and system time, as
  # "<m>m<s.sss>s <m>m<s.sss>s".
  awk -v kb="$(tail -1 "$work/kb.txt")" 'NR == 2 {
    split($1, u, /[ms]/); split($2, s, /[ms]/)
    printf "%.3f %d\n", u[1] * 60 + u[2] + s[1] * 60 + s[2], kb
  }' "$work/times.txt"
}

# The commands of a comparison, each run `trials` times, one after the
# other in turn so that a busy spell of the machine falls on all of them
# alike; least[i] and least_kb[i] end as the least CPU time and peak memory
# of command i. The commands are given as the names of arrays.
least=() least_kb=()
measure_in_turn() {
  least=() least_kb=()
  local trial i cpu kb
  for ((trial = 0; trial < trials; trial++)); do
    for ((i = 1; i <= $#; i++)); do
      local -n command=${!i}
      read -r cpu kb < <(measure_once "${command[@]}")
      if [ $trial -eq 0 ] || awk -v a="$cpu" -v b="${least[i]}" 'BEGIN { exit !(a < b) }'; then least[i]=$cpu; fi
      if [ $trial -eq 0 ] || [ "$kb" -lt "${least_kb[i]}" ]; then least_kb[i]=$kb; fi
    done
  done
}

# " <kB> kB" of a peak memory, when it was measured.
peak() { if [ "$measuring" = time ]; then echo " $1 kB"; fi; }
less_base() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; printf "%.3f", (d > 0.001 ? d : 0.001) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

# What an empty run costs on each side.
echo 'object Bench : Object { enter { Quit(); } };' >"$work/empty.yobj"
echo 'return 0' >"$work/empty.lua"
wym_empty=("$wym" "$work/empty.yobj")
lua_empty=(lua5.4 "$work/drive.lua" "$work/empty.lua" 1)
measure_in_turn wym_empty lua_empty
wym_base_cpu=${least[1]} wym_base_kb=${least_kb[1]} lua_base_cpu=${least[2]} lua_base_kb=${least_kb[2]}
echo "empty process: wym ${wym_base_cpu} $unit$(peak "$wym_base_kb"), lua5.4 ${lua_base_cpu} $unit$(peak "$lua_base_kb")"

# The programs that hold much data, whose peak memory bench_script compares
# too. The others use less than the player's resident size moves from one
# start to the next (about a megabyte), so their difference says nothing.
heavy="ObjectLifecycle StringMap"

works=("$@")
if [ ${#works[@]} -eq 0 ]; then
  for f in "$here"/programs/*.ybody; do works+=("$(basename "$f" .ybody)"); done
fi
# The CPU time of a process that runs program `name` `2` times on side `1`
# (lua or wym).
runs_cpu() {
  local cpu
  if [ "$1" = lua ]; then
    read -r cpu _ < <(measure_once lua5.4 "$work/drive.lua" "$here/programs/$name.lua" "$2")
  else
    write_application "$work/$name-calibrating.yobj" "$here/programs/$name.ybody" "$2"
    read -r cpu _ < <(measure_once "$wym" "$work/$name-calibrating.yobj")
  fi
  echo "$cpu"
}

# The repetitions of program `name` after a first run that take side `1`
# about the target: doubled until they take a fifth of it, then scaled.
# Each side has its own, so that both are measured over spells of the
# same length.
repetitions() {
  if [ "$measuring" = instructions ]; then
    echo "${BENCH_COUNTED_RUNS:-3}"
    return
  fi
  local once cpu net reps=1
  once=$(runs_cpu "$1" 1)
  while :; do
    cpu=$(runs_cpu "$1" $((reps + 1)))
    net=$(less_base "$cpu" "$once")
    if awk -v c="$net" -v t="$target" 'BEGIN { exit !(c >= t / 5) }'; then break; fi
    reps=$((reps * 2))
  done
  awk -v r="$reps" -v c="$net" -v t="$target" 'BEGIN { n = int(r * t / c + 0.5); print (n > 0 ? n : 1) }'
}

lines=()
for name in "${works[@]}"; do
  lua_reps=$(repetitions lua)
  wym_reps=$(repetitions wym)
  lua_file=$here/programs/$name.lua
  write_application "$work/$name-once.yobj" "$here/programs/$name.ybody" 1
  write_application "$work/$name.yobj" "$here/programs/$name.ybody" $((wym_reps + 1))
  lua_once=(lua5.4 "$work/drive.lua" "$lua_file" 1)
  lua_repeated=(lua5.4 "$work/drive.lua" "$lua_file" $((lua_reps + 1)))
  wym_once=("$wym" "$work/$name-once.yobj")
  wym_repeated=("$wym" "$work/$name.yobj")
  measure_in_turn lua_once lua_repeated wym_once wym_repeated
  # What one run costs on each side.
  lua_run=$(awk -v c="$(less_base "${least[2]}" "${least[1]}")" -v r="$lua_reps" 'BEGIN { printf "%.6f", c / r }')
  wym_run=$(awk -v c="$(less_base "${least[4]}" "${least[3]}")" -v r="$wym_reps" 'BEGIN { printf "%.6f", c / r }')
  echo "$name: wym x $wym_reps ${least[4]} $unit (once ${least[3]} $unit)$(peak "${least_kb[4]}")," \
    "lua5.4 x $lua_reps ${least[2]} $unit (once ${least[1]} $unit)$(peak "${least_kb[2]}")"
  lines+=("$name: engine / Lua 5.4 ratio = $(ratio "$wym_run" "$lua_run")")
  lua_mem=$((least_kb[2] - lua_base_kb))
  wym_mem=$((least_kb[4] - wym_base_kb))
  if [ "$measuring" = time ] && [[ " $heavy " == *" $name "* ]]; then
    lines+=("$name memory: engine / Lua 5.4 ratio = $(ratio "$wym_mem" "$lua_mem")")
  fi
done
# Loading: the same objects as ScriptY declarations and as a Lua table.
awk -v yobj="$work/data.yobj" -v lua="$work/data.lua" 'BEGIN {
  print "//by ULM3.00\nobject Data : Object\n{" > yobj
  print "return {" > lua
  for (i = 0; i < 80000; i++) {
    printf "  object o%d : Object { x : Int = %d; label : String = \"n%d\"; };\n", i, i, i > yobj
    printf "  o%d = { x = %d, label = \"n%d\" },\n", i, i, i > lua
  }
  print "  enter { Quit(); }\n};" > yobj
  print "}" > lua
}'
wym_load=("$wym" "$work/data.yobj")
lua_load=(lua5.4 -e "dofile('$work/data.lua')")
measure_in_turn wym_load lua_load
echo "load: wym ${least[1]} $unit$(peak "${least_kb[1]}"), lua5.4 ${least[2]} $unit$(peak "${least_kb[2]}")"
lines+=("load: engine / Lua 5.4 ratio = $(ratio "$(less_base "${least[1]}" "$wym_base_cpu")" "$(less_base "${least[2]}" "$lua_base_cpu")")")
if [ "$measuring" = time ]; then
  lines+=("load memory: engine / Lua 5.4 ratio = $(ratio $((least_kb[1] - wym_base_kb)) $((least_kb[2] - lua_base_kb)))")
fi
echo
printf '%s\n' "${lines[@]}"
