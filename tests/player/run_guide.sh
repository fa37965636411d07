#!/usr/bin/env bash
# Runs every example of the author's guide (docs/scripty.md) with the player
# `wym` and checks what it wrote, so the guide cannot drift from the engine.
#   run_guide.sh <wym> <guide> <repository> <out folder> [headless|x11]
#
# The guide marks its code blocks with HTML comments on the line before them:
#   <!-- example: NAME [x11] [status=N] [timeout=MS] [file=PATH] [with=PATH,...] -->
#       a complete application, saved as NAME.yobj in a fresh folder and run
#       there as `wym NAME.yobj`; it must end with status N (0 unless
#       given). `timeout` sets WYM_TIMEOUT_MS. `x11` examples run only under
#       the private Xvfb (the x11 form); the others run in both forms.
#       With `file`, the block must also be that file of the repository.
#       `with` copies those files of the repository beside it first.
#   <!-- file: NAME -->
#       a file the next example needs (a class file), saved beside it.
#   <!-- fragment of: NAME -->
#       a part of the example or file NAME: each of its lines is a line of
#       it. It may come before NAME.
#   <!-- output: FILE -->
#       after an example: the next block is the whole text the example wrote
#       to FILE ("error.log" is the engine's error log; "stderr" lists lines
#       that the player's standard error holds).
#   <!-- output lines: FILE -->
#       the same, but each line of the next block is only a line of FILE.
#   <!-- input: <x_input arguments> -->
#       after an example, under the X server only: what the user does once
#       its window is shown (see x_input.cpp); X_INPUT names the tool.
#       After "shown" the runner waits a second, for the window's child
#       windows.
#   <!-- pixel: <title> <x> <y> <r> <g> <b> -->
#       among the inputs of an example: the point (x, y) of the window
#       of that title must show about that colour (each part within 12)
#       within two seconds, read off the screen (nothing may cover it);
#       X11_PROBE names the tool that reads it.
# Every fenced block tagged "scripty" must carry an example or fragment mark.
set -uo pipefail
wym=$1 guide=$2 repo=$3 out=$4 mode=${5:-headless}

rm -rf "$out" && mkdir -p "$out" || exit 1
blocks="$out/blocks"
mkdir -p "$blocks"

# Splits the guide into numbered blocks: blocks/N.mark holds the mark before
# block N (empty without one), blocks/N.tag its fence tag, blocks/N.text
# its lines and blocks/N.inputs the inputs given after example block N.
awk -v dir="$blocks" '
  /^<!-- (input|pixel): .* -->$/ && !inside {
    line = $0; sub(/^<!-- input: /, "", line); sub(/^<!-- pixel: /, "pixel ", line); sub(/ -->$/, "", line)
    print line >> (dir "/" example ".inputs"); next
  }
  /^<!-- .* -->$/ && !inside { mark = $0; sub(/^<!-- /, "", mark); sub(/ -->$/, "", mark); next }
  /^```/ && !inside {
    inside = 1; n++; tag = substr($0, 4)
    if (mark ~ /^example: /) example = n
    printf "%s", mark > (dir "/" n ".mark"); close(dir "/" n ".mark")
    printf "%s", tag > (dir "/" n ".tag"); close(dir "/" n ".tag")
    printf "" > (dir "/" n ".text")
    mark = ""; next
  }
  /^```$/ && inside { inside = 0; close(dir "/" n ".text"); next }
  inside { print > (dir "/" n ".text"); next }
  /[^[:space:]]/ { mark = "" }
' "$guide"

failures=0
fail() { echo "guide: $*"; failures=$((failures + 1)); }

if [ "$mode" = x11 ]; then
  [ -x "${X_INPUT:-}" ] || { echo "no x_input: skipped"; exit 77; }
  [ -x "${X11_PROBE:-}" ] || { echo "no x11_probe: skipped"; exit 77; }
fi
source "$(dirname "$0")/display.sh"
use_display "$out" "$mode"
unset WYM_TIMEOUT_MS WYM_DIALOG_ANSWER
# On the X server a run-time report would wait for a user: it is answered
# at once, as it is headless.
[ "$mode" = x11 ] && export WYM_DIALOG_ANSWER=0

# The value of "key=value" in a mark; empty without it.
option() { tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p"; }

# check_pixel <title> <x> <y> <r> <g> <b>: notes in pixels.txt of the
# current folder a point of the window that does not show the colour.
check_pixel() {
  local title=$1 x=$2 y=$3 r=$4 g=$5 b=$6 got="" gr gg gb wx wy
  for _ in $(seq 20); do
    # Read off the screen: a 3D world draws in a child window of its own.
    read -r wx wy _ < <(ASAN_OPTIONS=detect_leaks=0 "$X11_PROBE" window "$title" 2>/dev/null)
    [ -n "$wy" ] && got=$(ASAN_OPTIONS=detect_leaks=0 "$X11_PROBE" screen $((wx + x)) $((wy + y)) 2>/dev/null)
    if [ -n "$got" ]; then
      read -r gr gg gb <<<"$got"
      (( gr - r <= 12 && r - gr <= 12 && gg - g <= 12 && g - gg <= 12 && gb - b <= 12 && b - gb <= 12 )) && return 0
    fi
    sleep 0.1
  done
  echo "($x, $y) of \"$title\" shows ${got:-nothing}, not $r $g $b" >>pixels.txt
}

# check_output <example folder> <file> <expected block> [lines]
check_output() {
  local folder=$1 name=$2 expected=$3 lines=${4:-} written
  case "$name" in
    stderr)
      while IFS= read -r line; do
        grep -qF -- "$line" "$folder/stderr.txt" || fail "$example: standard error lacks: $line"
      done <"$expected"
      return ;;
    error.log) written="$folder/system/work/error.log" ;;
    *) written="$folder/$name" ;;
  esac
  [ -f "$written" ] || { fail "$example wrote no $name"; return; }
  if [ -n "$lines" ]; then
    while IFS= read -r line; do
      grep -qxF -- "$line" "$written" || fail "$example: $name lacks the line: $line"
    done <"$expected"
    return
  fi
  diff -u "$expected" "$written" >"$folder/$name.diff" || fail "$example: $name differs: $(cat "$folder/$name.diff")"
}

declare -A examples
files=()
ran=0
count=$(find "$blocks" -name '*.text' | wc -l)
# The examples and files by name, for the fragments.
for ((n = 1; n <= count; n++)); do
  mark=$(cat "$blocks/$n.mark")
  case "$mark" in
    "example: "*) read -r _ name _ <<<"$mark"; examples[$name]="$blocks/$n.text" ;;
    "file: "*) examples[${mark#file: }]="$blocks/$n.text" ;;
  esac
done
for ((n = 1; n <= count; n++)); do
  mark=$(cat "$blocks/$n.mark") tag=$(cat "$blocks/$n.tag")
  case "$mark" in
    "example: "*)
      read -r _ example flags <<<"$mark"
      if [ -n "$(option "$flags" file)" ]; then
        diff -u "$repo/$(option "$flags" file)" "$blocks/$n.text" >/dev/null ||
          fail "$example is not $(option "$flags" file)"
      fi
      folder="$out/$example"
      windowed=0
      [[ " $flags " == *" x11 "* ]] && windowed=1
      if [ "$windowed" = 1 ] && [ "$mode" != x11 ]; then folder="" files=(); continue; fi
      rm -rf "$folder" && mkdir -p "$folder/system"
      cp "$blocks/$n.text" "$folder/$example.yobj"
      for file in "${files[@]}"; do cp "$blocks/${file%%:*}.text" "$folder/${file#*:}"; done
      for file in $(option "$flags" with | tr ',' ' '); do
        cp "$repo/$file" "$folder/" || fail "$example: no $file to copy beside it"
      done
      files=()
      want=$(option "$flags" status)
      timeout=$(option "$flags" timeout)
      inputs=()
      # Headless there is no user and no screen to read.
      [ -f "$blocks/$n.inputs" ] && [ "$mode" = x11 ] && mapfile -t inputs <"$blocks/$n.inputs"
      (
        cd "$folder" || exit 1
        export WYM_WORKDIR="$folder/system"
        [ -n "$timeout" ] && export WYM_TIMEOUT_MS=$timeout
        "$wym" "$example.yobj" >stdout.txt 2>stderr.txt &
        player=$!
        for action in "${inputs[@]}"; do
          eval "set -- $action"
          if [ "$1" = pixel ]; then
            shift
            check_pixel "$@"
            continue
          fi
          "$X_INPUT" "$@" || echo "x_input $action failed" >>stderr.txt
          # A window just shown gets a moment to show its child windows.
          [ "$1" = shown ] && sleep 1
        done
        wait "$player"
        echo $? >status.txt
      )
      [ -f "$folder/pixels.txt" ] && fail "$example: $(cat "$folder/pixels.txt")"
      got=$(cat "$folder/status.txt")
      [ "$got" = "${want:-0}" ] || fail "$example ended with status $got, expected ${want:-0}: $(cat "$folder/stderr.txt")"
      ran=$((ran + 1))
      ;;
    "file: "*)
      files+=("$n:${mark#file: }")
      ;;
    "output: "*)
      [ -n "${folder:-}" ] || continue
      check_output "$folder" "${mark#output: }" "$blocks/$n.text"
      ;;
    "output lines: "*)
      [ -n "${folder:-}" ] || continue
      check_output "$folder" "${mark#output lines: }" "$blocks/$n.text" lines
      ;;
    "fragment of: "*)
      whole=${examples[${mark#fragment of: }]:-}
      [ -n "$whole" ] || { fail "block $n is a fragment of ${mark#fragment of: }, which is no example or file"; continue; }
      while IFS= read -r line; do
        [ -z "$line" ] && continue
        grep -qxF -- "$line" "$whole" || fail "a line of the fragment of ${mark#fragment of: } is not in it: $line"
      done <"$blocks/$n.text"
      ;;
    *)
      [ "$tag" = scripty ] && fail "block $n ($(head -n 1 "$blocks/$n.text")) is neither an example nor a fragment"
      ;;
  esac
done

[ "$ran" -gt 0 ] || fail "no example ran"
[ "$failures" -eq 0 ] || { echo "guide ($mode): $failures failures"; exit 1; }
echo "guide ($mode): $ran examples passed"
