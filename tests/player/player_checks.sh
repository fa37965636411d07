# Sourced by the player's test scripts after use_display: the checks a case
# makes of one run of `wym`. They read $wym, $out, $case, $mode and, for
# `own` and `start_player`, $fixtures.
# On standard error: a check whose printed colours are thrown away still
# says why it failed.
fail() { { echo "$case: $*"; echo "--- standard error"; cat "$out/stderr.txt"; } >&2; exit 1; }

# run <expected status> <arguments...>
run() {
  local want=$1; shift
  "$wym" "$@" >"$out/stdout.txt" 2>"$out/stderr.txt"
  local got=$?
  [ "$got" -eq "$want" ] || fail "exit status $got, expected $want"
}

# own <fixture>: the run's folder gets the fixtures' scripts and classes,
# and the path of the fixture there is printed. Scripts change files freely
# only in their application's folder, not in the current folder of the
# player: an application that writes into the current folder lives there.
own() {
  local file
  # A folder without class files (or scripts) leaves its pattern unmatched.
  for file in "$fixtures"/*.yobj "$fixtures"/*.ycls; do
    [ -e "$file" ] && cp "$file" "$out/"
  done
  echo "$out/$1"
}

expect_text() { grep -qF -- "$1" "$out/stderr.txt" || fail "standard error lacks: $1"; }

# expect_written <file> <text>: the application wrote the file, and the
# text is in it.
expect_written() {
  [ -f "$1" ] || fail "the application wrote no $1"
  grep -qF -- "$2" "$1" || fail "$1 lacks $2: $(cat "$1")"
}
# start <arguments...>: runs the player in the background as $player; a
# failing check ends it.
start() {
  "$wym" "$@" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  player=$!
  trap 'kill $player 2>/dev/null; kill ${xvfb:-} 2>/dev/null' EXIT
}
# finish <expected status>: waits for the player started by start.
finish() {
  wait "$player"
  local got=$?
  [ "$got" -eq "$1" ] || fail "exit status $got, expected $1"
}
# input <x_input arguments...>: the user's hand (see x_input.cpp).
input() { "$X_INPUT" "$@" || fail "x_input $* failed"; }
# For the x11 cases that look at the screen: the player runs in the
# background on a fixture copied here, `probe` reads the X server
# (x11_probe.cpp), `shown` waits until the window of a title is shown and
# prints its place, size and the colours of the given points of it.
start_player() {
  [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
  [ -x "${WYM_X11_PROBE:-}" ] || { echo "no x11_probe: skipped"; exit 77; }
  cp "$fixtures/$1" "$out/$1"
  # Generous: the cases end the player themselves; a loaded machine is slow.
  WYM_TIMEOUT_MS=180000 "$wym" "$out/$1" >"$out/stdout.txt" 2>"$out/stderr.txt" &
  player=$!
  trap 'kill $player 2>/dev/null; kill $xvfb 2>/dev/null' EXIT
}
# start_player_until <fixture> <file> <what>: start_player, then waits (ten
# seconds at the most) until the application has written the file, which
# it writes once it has done what the case looks at; fails saying so when
# it never does.
start_player_until() {
  start_player "$1"
  for _ in $(seq 100); do [ -f "$out/$2" ] && return 0; sleep 0.1; done
  fail "$3"
}
probe() { ASAN_OPTIONS=detect_leaks=0 "$WYM_X11_PROBE" "$@"; }
shown() {
  for _ in $(seq 300); do
    probe window "$@" 2>/dev/null && return 0
    # A player that has ended shows nothing more: no use waiting.
    if [ -n "${player:-}" ] && ! kill -0 "$player" 2>/dev/null; then fail "the player ended before \"$1\" could be read"; fi
    sleep 0.1
  done
  fail "no window \"$1\" shown"
}
# wait_colour <title> <x> <y> <r g b>: until that point of the window shows
# the colour; prints the colours seen before it.
wait_colour() {
  local title=$1 x=$2 y=$3 want=$4 seen=""
  for _ in $(seq 300); do
    now=$(probe window "$title" "$x" "$y" 2>/dev/null | sed -n 2p)
    [ "$now" = "$want" ] && { echo "$seen"; return 0; }
    [ -n "$now" ] && [ "$now" != "$(echo "$seen" | tail -n 1)" ] && seen=$(printf '%s\n%s' "$seen" "$now")
    sleep 0.1
  done
  fail "point ($x, $y) of \"$title\" never showed $want; it showed: $seen"
}

# shot_colours <ppm> <x y>...: the colours of those points of the picture a
# headless window left when it closed (WYM_HEADLESS_SHOTS), one a line.
shot_colours() {
  local ppm=$1; shift
  [ -f "$ppm" ] || fail "no window picture $ppm"
  local width header
  width=$(head -n 2 "$ppm" | tail -n 1 | cut -d' ' -f1)
  header=$(head -n 3 "$ppm" | wc -c)
  while [ $# -ge 2 ]; do
    od -An -tu1 -j $((header + ($2 * width + $1) * 3)) -N3 "$ppm" | xargs
    shift 2
  done
}

# check_point <x> <y> <r g b> <what>: the point of the window picture
# $shot shows exactly that colour.
check_point() {
  local got; got=$(shot_colours "$shot" "$1" "$2")
  [ "$got" = "$3" ] || fail "$4 at ($1, $2) shows $got, expected $3"
}

# shot_pixels <ppm>: every point of the picture a headless window left, a
# line "x y r g b" each, row by row; the first line is "size <w> <h>".
shot_pixels() {
  local ppm=$1 width height header
  [ -f "$ppm" ] || fail "no window picture $ppm"
  read -r width height < <(head -n 2 "$ppm" | tail -n 1)
  header=$(head -n 3 "$ppm" | wc -c)
  echo "size $width $height"
  od -An -tu1 -v -j "$header" "$ppm" | tr -s ' ' '\n' | grep -v '^$' |
    awk -v w="$width" '{ v[n % 3] = $1; n++; if (n % 3) next; p = n / 3 - 1
                         print p % w, int(p / w), v[0], v[1], v[2] }'
}

# hue_count <ppm> <x0> <x1> <y0> <y1> <blue|green|dark>: how many points of
# that box of a headless window's picture lean to the hue.
# The hue of a reading "r g b": red, green or blue where that channel leads
# both others by more than 60, grey for the grey (96, 96, 96) the 3D cases
# clear to, else other.
hue_of() {
  set -- $1
  if [ "$1" -gt $(($2 + 60)) ] && [ "$1" -gt $(($3 + 60)) ]; then echo red
  elif [ "$2" -gt $(($1 + 60)) ] && [ "$2" -gt $(($3 + 60)) ]; then echo green
  elif [ "$3" -gt $(($1 + 60)) ] && [ "$3" -gt $(($2 + 60)) ]; then echo blue
  elif [ "$1 $2 $3" = "96 96 96" ]; then echo grey
  else echo other; fi
}

# places_show FILE: the places "x,y ..." the application wrote to FILE (its
# String member "places") show the hues of $wanted, each read by $reader
# (a command taking x and y); a line for each that does not, named from
# $names.
places_show() {
  places=$(sed -n 's/.*places:String="\(.*\) ";/\1/p' "$1")
  [ "$(echo $places | wc -w)" -eq "$(echo $wanted | wc -w)" ] || { echo "$(basename "$1") holds: $(cat "$1")"; return; }
  set -- $wanted
  i=1
  for p in $places; do
    c=$("$reader" ${p%,*} ${p#*,})
    [ "$(hue_of "$c")" = "$1" ] || echo "$(echo $names | cut -d' ' -f$i) at ($p) shows $c, not $1"
    shift; i=$((i + 1))
  done
}

hue_count() {
  shot_pixels "$1" |
    awk -v x0="$2" -v x1="$3" -v y0="$4" -v y1="$5" -v hue="$6" '
      $1 == "size" { next }
      { x = $1; y = $2; r = $3; g = $4; b = $5
        if (x < x0 || x > x1 || y < y0 || y > y1) next
        if (hue == "blue" && b > r + 80 && b > g + 80) c++
        if (hue == "green" && g > r + 60 && g > b + 60) c++
        if (hue == "red" && r > g + 60 && r > b + 60) c++
        if (hue == "pale" && r > 90 && g > 90 && b > 90) c++
        if (hue == "dark" && r == g && g == b && r < 160) c++
        if (hue == "light" && r > 200 && g > 200 && b > 200) c++
        if (hue == "yellow" && r > 200 && g > 200 && b < 100) c++ }
      END { print c + 0 }'
}

# settled_shot <title> <png>: a picture of the window (x11_probe shot) once
# it stands still: two shots a fifth of a second apart show the same.
settled_shot() {
  local title=$1 png=$2 before="$2.before.png"
  [ -x "${PICTURE_CHECK:-}" ] || fail "no picture_check"
  for _ in $(seq 100); do
    if probe shot "$title" "$before" 2>/dev/null; then
      sleep 0.2
      probe shot "$title" "$png" 2>/dev/null && "$PICTURE_CHECK" compare "$before" "$png" 0 0 >/dev/null && return 0
    fi
    sleep 0.1
  done
  fail "\"$title\" never stood still for its picture"
}
# readable <png> <what> <x0> <y0> <x1> <y1> <background> <ink>: in that box of
# the picture most points show the background colour ("r g b") and at least
# 12 the ink colour, each channel within 48 of it (the cores of anti-aliased
# glyphs): a text there can be read.
readable() {
  local png=$1 what=$2 background=$7 ink=$8 colours shown inked
  colours=$("$PICTURE_CHECK" colours "$png" "$3" "$4" "$5" "$6" 2>&1) || fail "$what: $colours"
  shown=$(head -n 1 <<<"$colours" | cut -d' ' -f2-)
  [ "$shown" = "$background" ] || fail "$what shows $shown behind its text, not $background ($png)"
  inked=$(awk -v ink="$ink" 'BEGIN { split(ink, c, " ") }
    { d = 0; for (i = 2; i <= 4; ++i) { e = $i - c[i - 1]; if (e < 0) e = -e; if (e > d) d = e }
      if (d <= 48) n += $1 }
    END { print n + 0 }' <<<"$colours")
  [ "$inked" -ge 12 ] || fail "$what shows $inked points of its text colour $ink on $background ($png)"
}
# ink_points <png> <x0> <y0> <x1> <y1> <ink>: how many points of that box
# of the picture show the ink colour ("r g b"), each channel within 48.
ink_points() {
  local colours
  colours=$("$PICTURE_CHECK" colours "$1" "$2" "$3" "$4" "$5" 2>&1) || fail "$colours"
  awk -v ink="$6" 'BEGIN { split(ink, c, " ") }
    { d = 0; for (i = 2; i <= 4; ++i) { e = $i - c[i - 1]; if (e < 0) e = -e; if (e > d) d = e }
      if (d <= 48) n += $1 }
    END { print n + 0 }' <<<"$colours"
}
# stands_at <title> <x> <y>: the window of that title comes to stand at
# that place of the screen within 3 s.
stands_at() {
  local place=""
  for _ in $(seq 30); do
    place=$(probe window "$1" 2>/dev/null | head -n 1 | cut -d' ' -f1-2)
    [ "$place" = "$2 $3" ] && return 0
    sleep 0.1
  done
  fail "\"$1\" stands at ($place), not at ($2 $3)"
}
# looks_like <png> <reference png>: the picture shows what the reference
# shows, but for a few points of anti-aliased glyph edges: at most 2 in a
# thousand differ by more than 48 in a channel. Otherwise the difference
# (in red) is left beside the picture.
looks_like() {
  local said
  said=$("$PICTURE_CHECK" compare "$2" "$1" 48 2 "$1.difference.png" 2>&1) ||
    fail "$1 does not look like $2: $said (see $1.difference.png)"
}

# The PDF files the printing cases write, read by pdf_check.py (poppler's
# tools when installed, else the file's own objects).
# expect_pdf_pages <pdf> <count>: the file is a PDF of that many pages.
expect_pdf_pages() {
  [ -f "$1" ] || fail "nothing was printed to $1"
  local pages; pages=$(python3 "$(dirname "${BASH_SOURCE[0]}")/pdf_check.py" pages "$1" 2>&1) || fail "$pages"
  [ "$pages" = "$2" ] || fail "$1 has $pages pages, not $2"
}
# pdf_ink <pdf> <r g b> [page]: how many points of the page (the first
# unless given) show that colour, each channel within 48 of it.
pdf_ink() {
  local ink; ink=$(python3 "$(dirname "${BASH_SOURCE[0]}")/pdf_check.py" ink "$1" "${3:-1}" 2>&1) || fail "$ink"
  awk -v want="$2" 'BEGIN { split(want, c, " ") }
    { d = 0; for (i = 2; i <= 4; ++i) { e = $i - c[i - 1]; if (e < 0) e = -e; if (e > d) d = e }
      if (d <= 48) n += $1 }
    END { print n + 0 }' <<<"$ink"
}
# pdf_edges <pdf> <r g b>: "full partial", the pixels of the first page's
# pictures that show that colour and those between it and white.
pdf_edges() {
  local counts; counts=$(python3 "$(dirname "${BASH_SOURCE[0]}")/pdf_check.py" edges "$1" 1 $2 2>&1) || fail "$counts"
  echo "$counts"
}
# pdf_text <pdf> <page>: the text of that page, line by line; the case is
# skipped without pdftotext.
pdf_text() {
  local text status
  text=$(python3 "$(dirname "${BASH_SOURCE[0]}")/pdf_check.py" text "$1" "$2" 2>&1)
  status=$?
  [ "$status" -eq 77 ] && { echo "$text"; exit 77; }
  [ "$status" -eq 0 ] || fail "$text"
  printf '%s\n' "$text"
}
# expect_pdf_box <pdf> <left top right bottom>: what the first page shows
# that is not white lies in that box (fractions of the page's width and
# height, each within 0.01). Without pdftoppm the page is not rendered and
# the box is not checked.
expect_pdf_box() {
  local box status
  box=$(python3 "$(dirname "${BASH_SOURCE[0]}")/pdf_check.py" box "$1" 1 2>&1)
  status=$?
  [ "$status" -eq 77 ] && { echo "$box"; return 0; }
  [ "$status" -eq 0 ] || fail "$box"
  awk -v got="$box" -v want="$2" 'BEGIN { split(got, g, " "); split(want, w, " ")
      for (i = 1; i <= 4; ++i) { d = g[i] - w[i]; if (d < 0) d = -d; if (d > 0.01) exit 1 } }' ||
    fail "$1 shows its ink within $box, not $2"
}
