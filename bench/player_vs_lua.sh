#!/usr/bin/env bash
# The programs of bench/programs as whole processes: each runs through the
# installed player `wym` (headless) and through the Lua interpreter
# `lua5.4`, repeated so that Lua spends about a second on it. Per program it
# prints the ratio of the CPU times (user + system) of the repeated runs,
# each less what a process that runs the program once takes (so that, as
# in bench_script, neither the start-up nor a first run that fills the
# program's data counts), and for the programs that hold much data of the
# peak memory (maximum resident set) less what a process that does nothing
# takes. Last, both load a generated
# file of 80,000 objects: the player an
# application file of object declarations, Lua one table constructor:
#   <work>: engine / Lua 5.4 ratio = <x>
#   <work> memory: engine / Lua 5.4 ratio = <x>
#
#   bench/player_vs_lua.sh [<wym>] [<work> ...]
# <wym> defaults to $WYM_PREFIX/bin/wym (~/.local/bin/wym); without works,
# every program runs. BENCH_LUA_SECONDS changes the second Lua spends.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wym=${WYM_PREFIX:-$HOME/.local}/bin/wym
if [ $# -gt 0 ] && [ -x "$1" ] && [ ! -d "$1" ]; then wym=$1; shift; fi
target=${BENCH_LUA_SECONDS:-1}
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

# "<cpu seconds> <max resident kB>" of a command; fails with its status.
measure() {
  local out=$work/time.txt status=0
  /usr/bin/time -f '%U %S %M' -o "$out" "$@" >/dev/null 2>"$work/stderr.txt" || status=$?
  if [ $status -ne 0 ]; then
    echo "player_vs_lua: '$*' ended with status $status:" >&2
    tail -5 "$work/stderr.txt" >&2
    return $status
  fi
  awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$out"
}

less_base() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; printf "%.3f", (d > 0.001 ? d : 0.001) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

# What an empty run costs on each side.
echo 'object Bench : Object { enter { Quit(); } };' >"$work/empty.yobj"
echo 'return 0' >"$work/empty.lua"
read -r wym_base_cpu wym_base_kb < <(measure "$wym" "$work/empty.yobj")
read -r lua_base_cpu lua_base_kb < <(measure lua5.4 "$work/drive.lua" "$work/empty.lua" 1)
echo "empty process: wym ${wym_base_cpu} s ${wym_base_kb} kB, lua5.4 ${lua_base_cpu} s ${lua_base_kb} kB"

# The programs that hold much data, whose peak memory bench_script compares
# too. The others use less than the player's resident size moves from one
# start to the next (about a megabyte), so their difference says nothing.
heavy="ObjectLifecycle StringMap"

works=("$@")
if [ ${#works[@]} -eq 0 ]; then
  for f in "$here"/programs/*.ybody; do works+=("$(basename "$f" .ybody)"); done
fi
lines=()
for name in "${works[@]}"; do
  lua_file=$here/programs/$name.lua
  # Doubles the repetitions until Lua takes a fifth of the target, then
  # scales them to the target.
  reps=1
  while :; do
    read -r cpu kb < <(measure lua5.4 "$work/drive.lua" "$lua_file" "$reps")
    if awk -v c="$cpu" -v t="$target" 'BEGIN { exit !(c >= t / 5) }'; then break; fi
    reps=$((reps * 2))
  done
  reps=$(awk -v r="$reps" -v c="$cpu" -v t="$target" 'BEGIN { n = int(r * t / c + 0.5); print (n > 0 ? n : 1) }')
  read -r lua_once _ < <(measure lua5.4 "$work/drive.lua" "$lua_file" 1)
  read -r lua_cpu lua_kb < <(measure lua5.4 "$work/drive.lua" "$lua_file" $((reps + 1)))
  write_application "$work/$name.yobj" "$here/programs/$name.ybody" 1
  read -r wym_once _ < <(measure "$wym" "$work/$name.yobj")
  write_application "$work/$name.yobj" "$here/programs/$name.ybody" $((reps + 1))
  read -r wym_cpu wym_kb < <(measure "$wym" "$work/$name.yobj")
  lua_net=$(less_base "$lua_cpu" "$lua_once")
  wym_net=$(less_base "$wym_cpu" "$wym_once")
  echo "$name x $reps: wym ${wym_cpu} s (once ${wym_once} s) ${wym_kb} kB, lua5.4 ${lua_cpu} s (once ${lua_once} s) ${lua_kb} kB"
  lines+=("$name: engine / Lua 5.4 ratio = $(ratio "$wym_net" "$lua_net")")
  lua_mem=$((lua_kb - lua_base_kb))
  wym_mem=$((wym_kb - wym_base_kb))
  if [[ " $heavy " == *" $name "* ]]; then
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
read -r wym_cpu wym_kb < <(measure "$wym" "$work/data.yobj")
read -r lua_cpu lua_kb < <(measure lua5.4 -e "dofile('$work/data.lua')")
echo "load: wym ${wym_cpu} s ${wym_kb} kB, lua5.4 ${lua_cpu} s ${lua_kb} kB"
lines+=("load: engine / Lua 5.4 ratio = $(ratio "$(less_base "$wym_cpu" "$wym_base_cpu")" "$(less_base "$lua_cpu" "$lua_base_cpu")")")
lines+=("load memory: engine / Lua 5.4 ratio = $(ratio $((wym_kb - wym_base_kb)) $((lua_kb - lua_base_kb)))")
echo
printf '%s\n' "${lines[@]}"
