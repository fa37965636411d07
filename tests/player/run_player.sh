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

source "$(dirname "$0")/display.sh"
use_display "$out" "$mode"

source "$(dirname "$0")/player_checks.sh"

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
    run 0 "$(own writes_and_quits.yobj)"
    [ -f note.txt ] || fail "the application wrote no note.txt"
    diff -u "$fixtures/note.txt.expected" note.txt || fail "note.txt differs"
    ;;
  error_report_fails_the_run)
    # An unhandled error's report answered "ignore" (as it is unattended):
    # the enter block goes on and quits, but the run ends with status 1.
    WYM_DIALOG_ANSWER=0 run 1 "$(own nests_too_deeply.yobj)"
    expect_text "Script calls nested too deeply"
    expect_text "Run-time Script Exception Report"
    expect_text '(in "Deep"): calls nested more than 1000 deep'
    [ -f note.txt ] || fail "the run did not go on after the report"
    ;;
  error_repeated_in_a_loop)
    # A thousand passes fail alike: ten reports, then one line with the
    # count, on standard error and in the error log; the loop runs through.
    run 1 "$(own repeats_an_error.yobj)"
    expect_written note.txt 'passes:Int=1000;'
    log="$out/work/work/error.log"
    made=$(grep -c "WYM Exception Report" "$out/stderr.txt")
    [ "$made" -eq 10 ] || fail "$made reports shown, not 10"
    made=$(grep -c "the index 5 lies outside the 3 elements" "$log")
    [ "$made" -eq 10 ] || fail "$made reports logged, not 10"
    for where in "$out/stderr.txt" "$log"; do
      expect_written "$where" "Run-time Script Exception Report: 990 more reports were counted and not made"
    done
    ;;
  restart_option)
    # "-p" with the file: the application runs; no installed player is found
    # under the private system folder, so nothing else starts.
    run 0 -p "$(own writes_and_quits.yobj)"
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
  dock_float)
    # The record "settings\WorkSpace" docks the toolbar "tools", whose file
    # lies in the application's toolbox. The first run drops it in the middle
    # of the workspace, where it floats; the record saved at the end keeps
    # it floating there, so the second run finds its window at that place.
    # Dropped 20 pixels above the screen, the window keeps its top 8 pixels
    # above it.
    cp "$fixtures/dock_float.yobj" "$out/"
    mkdir -p "$out/supp/toolbox" "$out/persistent/settings"
    cp "$fixtures/dock_float/tools.yspc" "$out/supp/toolbox/"
    cp "$fixtures/dock_float/WorkSpace.yspc" "$out/persistent/settings/"
    run 0 "$out/dock_float.yobj"
    expect_written place.txt 'docked:Int=1;'
    expect_written place.txt 'window:String="FloatingDock";'
    expect_written place.txt 'x:Any=150 pixel;'
    expect_written place.txt 'y:Any=-8 pixel;'
    expect_written persistent/settings/WorkSpace.yspc '(("tools",null,null,0,150p,-8p,'
    rm place.txt
    run 0 "$out/dock_float.yobj"
    expect_written place.txt 'docked:Int=0;'
    expect_written place.txt 'toolbar:String="tools";'
    expect_written place.txt 'x:Any=150p;'
    expect_written place.txt 'y:Any=-8p;'
    ;;
  editor_settings)
    # The text editors' settings outlive the run: the paper one editor was
    # given is where an editor of the next run starts.
    cp "$fixtures/editor_settings_first.yobj" "$fixtures/editor_settings_next.yobj" "$out/"
    run 0 "$out/editor_settings_first.yobj"
    settings="$out/persistent/settings/TextEditor.yspc"
    [ -f "$settings" ] || fail "no $settings: $(find "$out" -name '*.yspc')"
    run 0 "$out/editor_settings_next.yobj"
    expect_written paper.txt 'paper:Color=(10, 20, 30);'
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
    # The file was found and is a ScriptY file: the report alone says what failed.
    ! grep -qF "is not found or it is not a ScriptY file" "$out/stderr.txt" ||
      fail "a file that did not compile is said to be missing or no ScriptY file"
    ;;
  not_a_script)
    # A file that holds no object or class is no ScriptY file, and the
    # message says so after the report of what the compiler found.
    printf 'just some words\n' > words.yobj
    WYM_DIALOG_ANSWER=0 run 1 "$out/words.yobj"
    expect_text "): ObjectExpected"
    expect_text "The specified file \"$out/words.yobj\" is not found or it is not a ScriptY file."
    ;;
  log_entries)
    # Keys without a definition are logged as the key alone: no number text
    # after it, no hint in parentheses.
    run 1 "$fixtures/log_entries.yobj"
    log="$out/work/work/error.log"
    head -n 3 "$log" | diff -u - <(printf 'In File "%s": 2 errors\n\terror at (6,17): NumTooBig\n\terror at (7,23): NumBaseErr\n' \
      "$fixtures/log_entries.yobj") || fail "the error log differs"
    ;;
  error_hints)
    # A hint follows its entry on standard error only where it fits the
    # case; the log never holds one.
    log="$out/work/work/error.log"
    run 1 "$fixtures/window_width.yobj"
    expect_text "hint: a window's size is win_width and win_height"
    ! grep -qF "hint" "$log" || fail "the log holds a hint: $(cat "$log")"
    run 1 "$fixtures/keyword_name.yobj"
    expect_text 'hint: "at" is a keyword: it cannot name a member, a local or an object'
    ! grep -qF "win_width" "$out/stderr.txt" || fail "a window's hint for a keyword"
    run 1 "$fixtures/plain_typo.yobj"
    expect_text "NameNotDefined"
    ! grep -qF "hint:" "$out/stderr.txt" || fail "a hint that does not fit: $(grep -F "hint:" "$out/stderr.txt")"
    ;;
  withdrawn_members)
    # A member a class withdraws from its objects (a light's "center", a
    # camera's "axis") is no member of theirs: setting one is the compile
    # error an unknown name is, first in the log, and the run fails. The
    # light placed by its "location" runs; a cel animation, a group, still
    # takes the "x" and "y" that groups keep out of their text
    # (cel_animation).
    log="$out/work/work/error.log"
    while read -r file at; do
      rm -f "$log"
      run 1 "$fixtures/$file"
      expect_text "NameNotDefined"
      # The entries that the value left without a member follow it.
      head -n 1 "$log" | grep -qF "In File \"$fixtures/$file\": " || fail "the error log names no $file"
      sed -n 2p "$log" | diff -u - <(printf '\terror at %s: NameNotDefined\n' "$at") ||
        fail "the error log of $file differs"
    done <<'CASES'
withdrawn_light_center.yobj (8,39)
withdrawn_camera_axis.yobj (8,35)
CASES
    run 0 "$fixtures/light_location.yobj"
    ;;
  keyword_hints)
    # Each keyword that reads like a name, taken for a member's, a local's or
    # an object's name: the hint on standard error says it is a keyword.
    for word in auto sub at root all; do
      for body in "$word : Int = 1; enter { Quit(); }" "enter { $word : Int = 1; Quit(); }" \
        "object $word : Object { }; enter { Quit(); }"; do
        printf '//by ULM3.00\nobject Named\n{\n  %s\n};\n' "$body" >"$out/named.yobj"
        run 1 "$out/named.yobj"
        expect_text "hint: \"$word\" is a keyword: it cannot name a member, a local or an object"
      done
    done
    ;;
  narrowing_hint)
    # A local given what GetChild answers (an Object) used as the Frame it
    # holds: the hint says that assume narrows it. A local given an object,
    # not a call's answer, gets no such hint.
    run 1 "$fixtures/narrowing_member.yobj"
    expect_text 'hint: "child" holds what GetChild answers, an Object: assume (x : child is Class) narrows it to a class that has "MoveTo"'
    run 1 "$fixtures/narrowing_typed.yobj"
    expect_text "hint: GetChild answers an Object, not a Frame: keep it in a local of class Object and narrow it with assume (x : local is Frame)"
    run 1 "$fixtures/not_narrowed.yobj"
    expect_text "NameNotDefined"
    ! grep -qF "hint:" "$out/stderr.txt" || fail "a hint that does not fit: $(grep -F "hint:" "$out/stderr.txt")"
    ! grep -qF "hint" "$out/work/work/error.log" || fail "the log holds a hint"
    ;;
  colour_hint)
    # The colour hint follows a mismatch only where a colour belongs.
    run 1 "$fixtures/colour_argument.yobj"
    expect_text "TypeMismatch"
    expect_text "hint: a colour argument is MakeColor(r, g, b, a)"
    run 1 "$fixtures/not_colour_mismatch.yobj"
    expect_text "TypeMismatch"
    ! grep -qF "hint:" "$out/stderr.txt" || fail "a hint that does not fit: $(grep -F "hint:" "$out/stderr.txt")"
    ;;
  failing_calls)
    # Each failing call's report names the object and why, then on the next
    # line the call (its method, the object it is called on, its line and
    # column in its file); a failure in a method's code names the statement
    # that failed and the call that runs it.
    app="$fixtures/failing_calls.yobj"
    run 1 "$app"
    while IFS='|' read -r reason call; do
      for where in "$out/stderr.txt" "$out/work/work/error.log"; do
        grep -A1 -F -- "(in \"Failing\"): $reason" "$where" | grep -qxF -- "in $call of \"$app\"" ||
          fail "$where lacks the report: $reason / in $call"
      done
    done <<REPORTS
SetMaterial: parameter "attr" has no default and is not named, called on "body"|the call of SetMaterial on "body" at line 21, column 27
WalkTo: parameter "update" has no default and is not named, called on "world"|the call of WalkTo on "world" at line 23, column 17
the index 5 lies outside the 3 elements of "cells"|the statement at line 16, column 33 of "$app", run by the call of Cell on "Failing" at line 25, column 13
a value without a type is assigned to "v"|the statement at line 17, column 36 of "$app", run by the call of Fetch on "Failing" at line 26, column 10
calls nested more than 1000 deep|the call of Dive on "Failing" at line 15, column 21
REPORTS
    ;;
  failing_statements)
    # A statement that fails by itself names its line and column, also
    # straight in enter, where no call runs; one in a method's code names
    # the call that runs it after.
    app="$fixtures/failing_statements.yobj"
    run 1 "$app"
    while IFS='|' read -r reason place; do
      for where in "$out/stderr.txt" "$out/work/work/error.log"; do
        grep -A1 -F -- "(in \"Statements\"): $reason" "$where" | grep -qxF -- "in the statement at $place" ||
          fail "$where lacks the report: $reason / in the statement at $place"
      done
    done <<REPORTS
the index 7 lies outside the 3 elements of "cells"|line 14, column 5 of "$app"
a value without a type is assigned to "v"|line 16, column 7 of "$app"
the index 4 lies outside the 3 elements of "cells"|line 10, column 33 of "$app", run by the call of Cell on "Statements" at line 18, column 13 of "$app"
REPORTS
    for where in "$out/stderr.txt" "$out/work/work/error.log"; do
      grep -qF -- "(in \"Statements\"): the statement at line 17, column 5 of \"$app\" failed" "$where" ||
        fail "$where lacks the report of the division by zero at line 17"
    done
    ;;
  group_members)
    # The members of a group that their "group" attribute put there,
    # counted on AllObjsInGroup's answer itself and through a local.
    run 0 "$(own group_members.yobj)"
    for line in 'direct:Int=3;' 'held:Int=3;' 'after:Int=4;' 'first:String="a";'; do
      expect_written members.txt "$line"
    done
    ;;
  what_is_this)
    # The application's WhatIsThis is a native with its parameter "obj".
    run 0 "$(own what_is_this.yobj)"
    expect_written note.txt 'asked:Bool=True;'
    ;;
  named_call_left_out)
    # A named call that leaves out a parameter without a default is never
    # silent: the report names the method and the parameter.
    run 1 "$fixtures/named_call_left_out.yobj"
    expect_text "Run-time Script Exception Report"
    expect_text 'MoveTo: parameter "update" has no default and is not named'
    ;;
  named_call_left_out_local)
    # The same fault in the initial value of a local is reported alike.
    run 1 "$fixtures/named_call_left_out_local.yobj"
    expect_text "Run-time Script Exception Report"
    expect_text 'MessageBox: parameter "message" has no default and is not named'
    ;;
  set_text_named)
    # SetText named without refresh_old_content, which has a default.
    run 0 "$(own set_text_named.yobj)"
    expect_written typed.txt 'typed:String="named";'
    ;;
  missing_absolute_folder)
    # An absolute folder is used as it is, not joined to the application's.
    run 0 "$fixtures/missing_absolute_folder.yobj"
    expect_text 'Folder "/wym_no_such_folder/nothere" cannot be read'
    ;;
  class_before_object)
    # The application file holds one declaration: a class before the
    # application's object fails the load at the object, at once.
    run 1 "$fixtures/class_before_object.yobj"
    expect_text "error at (8,6): Syntax"
    expect_text "hint: \"object\" after the file's declaration"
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
  hello_libraries)
    # The sample, a window of one colour, maps no library of what it does
    # not use: sound, MIDI, movies, printing, HTTP, joysticks and OpenGL's
    # drivers, nor what they bring (PulseAudio, JACK, librsvg), headless or
    # on a display. Its map is read once it has drawn and its schedule has
    # ticked.
    cp "$fixtures/../../../examples/hello/hello.yobj" hello.yobj
    export WYM_TIMEOUT_MS=120000
    start "$out/hello.yobj"
    for _ in $(seq 600); do
      [ -n "$(find "$out" -name ticks.txt)" ] && break
      kill -0 "$player" 2>/dev/null || break
      sleep 0.1
    done
    maps=$(cat "/proc/$player/maps" 2>/dev/null)
    kill "$player" 2>/dev/null
    wait "$player"
    [ -n "$(find "$out" -name ticks.txt)" ] || fail "the sample never ticked"
    [ -n "$maps" ] || fail "the player's map could not be read"
    unused='/lib(openal|fluidsynth|av(format|codec|util|device|filter)|sw(scale|resample)|cups|curl|evdev|pulse|jack|rsvg|EGL_mesa|GLX_mesa|gallium)[-.]|_dri\.so'
    mapped=$(echo "$maps" | awk '{ print $6 }' | grep -E "$unused" | sort -u)
    [ -z "$mapped" ] || fail "libraries it does not use are mapped: $mapped"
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
  app_class)
    # An application object declared with the application class, or with a
    # class of its own derived from it, is the application object itself.
    run 0 "$(own app_class.yobj)"
    expect_written note.txt 'said:String="declared";'
    rm -f note.txt
    run 0 "$(own app_derived_class.yobj)"
    expect_written note.txt 'said:String="derived Greeter";'
    ;;
  exit_order)
    # Children end before their parent, the last child first.
    run 0 "$(own exit_order.yobj)"
    expect_written order.txt 'order:String="stpaD";'
    ;;
  inherited_defaults)
    # A value equal to the base's start value is written for a derived
    # class whose objects start with another.
    run 0 "$(own inherited_defaults.yobj)"
    expect_written ring.txt 'amount=20;'
    expect_written box.txt 'shape_hint=Default;'
    expect_written glyph.txt 'center=(0.5,0.5);'
    ;;
  value_of_a_nested_class)
    # The application's end frees its values before the classes declared
    # in it, after the exit blocks have read them.
    run 0 "$(own value_of_a_nested_class.yobj)"
    expect_written note.txt 'said:String="kept";'
    ;;
  owner_name)
    run 0 "$(own owner_name.yobj)"
    expect_written said.txt 'said:String="Desk";'
    ;;
  app_name)
    run 0 "$(own app_name.yobj)"
    expect_written said.txt 'said:String="wym";'
    ;;
  outline_text)
    # With the application's fonts a text outline has glyphs: a length, a
    # box inside its start and size, and more length for a longer text.
    run 0 "$(own outline_text.yobj)"
    expect_written text.txt 'glyphs:Int=1;'
    expect_written text.txt 'inside:Int=1;'
    expect_written text.txt 'longer:Int=1;'
    ;;
  walk_ground)
    # A walk-through world steps on its timer: the walker slides over the
    # ground until the ball of its barrier group stops it on the third
    # step, its figure following the point looked at.
    run 0 "$(own walk_ground.yobj)"
    expect_written walk.txt 'steps:Int=3;'
    expect_written walk.txt 'stopped:Int=1;'
    expect_written walk.txt 'eye_z:Float=92;'
    expect_written walk.txt 'figure_z:Float=-8;'
    ;;
  walk_ground_drawn)
    # The ground of a walk-through world fills the lower half of its window
    # even when the plane has fewer points than the window reaches; the sky
    # colour shows above. The light falls on the ground along its normal,
    # so the ground is lit evenly and brightly.
    points="160 200 10 230 310 140 160 40"
    expected="186 186 186 186 186 186 186 186 186 90 140 220 "
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=1500 run 124 "$(own walk_ground_drawn.yobj)"
    seen=$(shot_colours "$out/world.ppm" $points | tr '\n' ' ')
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  world_extrusion)
    # The swept square shows its red front cap in the middle of the window;
    # the solid text above it and the 3D label at the lower left are white,
    # the wrapped 2D label at the lower right yellow, on the world's dark
    # blue.
    points="128 128 100 100 155 155 20 20 128 200"
    expected="255 0 0 255 0 0 255 0 0 0 0 128 0 0 128 "
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$(own world_extrusion.yobj)"
    seen=$(shot_colours "$out/world.ppm" $points | tr '\n' ' ')
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    letters=$(hue_count "$out/world.ppm" 50 160 15 85 light)
    [ "$letters" -gt 1000 ] || fail "the solid text showed $letters light points"
    label=$(hue_count "$out/world.ppm" 25 75 190 225 light)
    [ "$label" -gt 40 ] || fail "the label showed $label light points"
    wrapped=$(hue_count "$out/world.ppm" 170 240 185 230 yellow)
    [ "$wrapped" -gt 30 ] || fail "the wrapper showed $wrapped yellow points"
    ;;
  world_transition)
    # Halfway through the swing the leaving card stands turned on its hinge
    # at the left, upright (its white band at the top), and the coming card
    # shows beside it and below it (its band at the bottom); the window's
    # own grey is left around the transition's place.
    # Under X the world draws into the window's own picture as well, never
    # into a window of its own.
    if [ "$mode" = x11 ]; then
      start_player world_transition.yobj
      shown album >/dev/null
      wait_colour album 40 100 "220 40 30" >/dev/null
      wait_colour album 40 60 "255 255 255" >/dev/null
      wait_colour album 230 100 "30 60 220" >/dev/null
      wait_colour album 230 175 "255 255 255" >/dev/null
      wait_colour album 10 10 "40 40 40" >/dev/null
      input close album
      finish 0
    else
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$(own world_transition.yobj)"
      [ "$(hue_count "$out/album.ppm" 25 55 80 130 red)" -gt 1000 ] || fail "the turned card is not red at the hinge"
      [ "$(hue_count "$out/album.ppm" 200 255 80 130 blue)" -gt 1000 ] || fail "the coming card does not show beside it"
      [ "$(shot_colours "$out/album.ppm" 40 60)" = "255 255 255" ] || fail "the turned card's band is not at its top"
      [ "$(shot_colours "$out/album.ppm" 230 175)" = "255 255 255" ] || fail "the coming card's band is not at its bottom"
      [ "$(shot_colours "$out/album.ppm" 10 10)" = "40 40 40" ] || fail "the window's grey is drawn over"
    fi
    ;;
  world_chart)
    # The ball without a material is bright on the side the light comes
    # from and dim on the other; each line's bars show in its colour (red
    # left, green right in every cluster) and the column texts stand under
    # the clusters (small, so their strokes are blended: pale, not white).
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$(own world_chart.yobj)"
    lit=$(shot_colours "$out/world.ppm" 18 75 | cut -d' ' -f1)
    dim=$(shot_colours "$out/world.ppm" 60 75 | cut -d' ' -f1)
    [ "$lit" -gt $((dim + 100)) ] || fail "the ball showed $lit on its lit side and $dim on the other"
    for box in "88 106 70 118 red" "112 128 106 118 green" "137 154 30 118 red" "160 177 50 118 green" \
               "186 203 88 118 red" "209 227 10 118 green"; do
      set -- $box
      [ "$(hue_count "$out/world.ppm" $box)" -gt 100 ] || fail "the bar at $1..$2 is not $5"
    done
    [ "$(hue_count "$out/world.ppm" 88 106 70 118 green)" = 0 ] || fail "the first line's bar shows green"
    texts=$(hue_count "$out/world.ppm" 105 235 116 126 pale)
    [ "$texts" -gt 60 ] || fail "the column texts showed $texts pale points"
    ;;
  world_text)
    # With the application's fonts the 3D texts lay their characters out,
    # and a longer text is laid out longer.
    run 0 "$(own world_text.yobj)"
    expect_written text.txt 'faces:Int=1;'
    expect_written text.txt 'lines:Int=1;'
    expect_written text.txt 'longer:Int=1;'
    ;;
  hypertext_layout)
    # Hypertext wraps inside its frame, stays on one line without wrapping,
    # and cuts a word longer than the frame into pieces that fit.
    run 0 "$(own hypertext_layout.yobj)"
    expect_written text.txt 'wraps_inside:Int=1;'
    expect_written text.txt 'one_line_wider:Int=1;'
    expect_written text.txt 'cut_fits:Int=1;'
    ;;
  global_text)
    run 0 "$(own global_text.yobj)"
    expect_written said.txt 'said:String="[]";'
    ! grep -qF "Exception" "$out/stderr.txt" || fail "the run reported an exception"
    ;;
  hyperlink_enter)
    # The content a hyperlink loads runs its enter blocks, children first.
    run 0 "$(own hyperlink_enter.yobj)"
    expect_written said.txt 'said:String="pepe";'
    ;;
  editor_lines)
    # Ctrl+A in an editor of two lines highlights both (black behind the
    # text, from the top of each line); then at the end of the second line
    # "abc", BackSpace, Ctrl+Z and "x": the undo leaves the caret before the
    # "c" it brought back, where the "x" lands.
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    start_player editor_lines.yobj
    wait_colour LinesApp 200 100 "255 255 255" >/dev/null
    # The black points of a row of the window from x 30 to 77.
    black() { shown LinesApp $(for x in $(seq 30 77); do echo "$x $1"; done) | tail -n +2 | grep -c "^0 0 0$"; }
    input click LinesApp 200 100
    input key LinesApp Control_L+a
    wait_colour LinesApp 40 28 "0 0 0" >/dev/null
    [ "$(black 12)" -ge 40 ] || fail "the first line is not highlighted: $(black 12) black points at its top"
    [ "$(black 28)" -ge 40 ] || fail "the second line is not highlighted: $(black 28) black points at its top"
    input key LinesApp End
    for key in a b c BackSpace Control_L+z x; do input key LinesApp $key; done
    finish 0
    expect_written lines.txt 'text:String="first line\nsecond lineabxc\n";'
    ;;
  member_lifetimes)
    # Objects made by Create keep their members through the main loop's
    # passes: a copy and a moved object keep theirs after the object they
    # came from is deleted; each is written with its own values.
    run 0 "$(own member_lifetimes.yobj)"
    for line in 'object copy:MemberBox' 'b:Int=20;' 'object renamed:MemberBox' 'c:Int=30;'; do
      expect_written kept.txt "$line"
    done
    expect_written kept_after.txt 'b:Int=20;'
    ! grep -qF renamed "$out/kept_after.txt" || fail "a deleted object is still written: $(cat "$out/kept_after.txt")"
    ;;
  child_names)
    # A child named "Alpha.png" or "x.y" is found by its whole name; with
    # "searchdown" the name "a.b" is the child "b" of the child "a".
    run 0 "$(own child_names.yobj)"
    expect_written names.txt 'icon:Int=1;'
    expect_written names.txt 'dotted:Int=1;'
    expect_written names.txt 'below:Int=1;'
    ;;
  cursor_file)
    # "ChangeCursorRes" finds the cursor file beside the application and in
    # its "cursor" folder; one path makes one cursor, whoever asks for it.
    cp "$fixtures/cursor_file.yobj" "$fixtures/cursor_file/hand.cur" "$out/"
    mkdir -p "$out/cursor"
    cp "$fixtures/cursor_file/hand.cur" "$out/cursor/arrow.cur"
    run 0 "$out/cursor_file.yobj"
    for seen in missing beside shared in_folder; do expect_written cursors.txt "$seen:Int=1;"; done
    ;;
  flow_spacing)
    # A flow's spacing in pixels is a length of that many pixels: three
    # letters five pixels apart all show, in order, as with the spacing in
    # inches.
    run 0 "$(own flow_spacing.yobj)"
    expect_written spaced.txt 'shown:Int=1;'
    expect_written spaced.txt 'in_order:Int=1;'
    expect_written spaced.txt 'shown_inches:Int=1;'
    ;;
  hypertext_markup)
    # Markup as authors write it (see the fixture): blank sizes in pixels
    # and percent, list and heading numbers in order, a hypertext saved as
    # an <ht> body, text appended to the last paragraph joining its run,
    # and the markup after a tag left open still read, the fault logged
    # where it was found.
    cp "$fixtures"/hypertext_markup/* "$out/"
    run 0 "$(own hypertext_markup.yobj)"
    for seen in 'blank_pixels:Int=1;' 'blank_share:Int=1;' 'numbered:String="1.one";' 'heading:String="0.1.Head";' \
        'appended:String="c more";' 'appended_runs:Int=1;' 'after_object:String="after the object";' \
        'after_style:String="after the style";' 'file_paragraphs:Int=3;'; do
      expect_written markup.txt "$seen"
    done
    expect_written page.txt '<ht>'
    expect_written page.txt '</ht>'
    ! grep -q 'HTString' page.txt || fail "the saved hypertext holds its runs as objects: $(cat page.txt)"
    expect_written "$out/work/work/error.log" 'In Script "<p>a <t : HTTextStyle{ font_weight = 700; } bold</t>'
    expect_written "$out/work/work/error.log" 'error at (1,44): ErrTextStyleReading'
    ;;
  hypertext_broken_file)
    # An embedded object of a hypertext file left without its ">": the log
    # names the file and where the ">" was wanted; no exception report.
    cp "$fixtures"/hypertext_markup/* "$out/"
    run 0 "$(own hypertext_broken_file.yobj)"
    expect_written "$out/work/work/error.log" "In File \"$out/broken.yht\": 1 error"
    expect_written "$out/work/work/error.log" 'error at (2,24): ErrEmbeddedObjEnding'
    ! grep -qF "Exception" "$out/stderr.txt" || fail "the run reported an exception"
    ;;
  hyperlink_content)
    # A link to a hypertext file, to a plain text file and to a picture
    # shows each in the frame: a hypertext read from the file, a hypertext
    # of the file's lines (an empty one a break), an image.
    cp "$fixtures"/hyperlink_pages/* "$out/"
    run 0 "$(own hyperlink_content.yobj)"
    expect_written shown.txt 'page:String="HyperText";'
    expect_written shown.txt 'Second page'
    expect_written shown.txt '<anchor #end>'
    expect_written shown.txt 'text:String="HyperText";'
    expect_written shown.txt 'first line\n<break>third line'
    expect_written shown.txt 'picture:String="Image";'
    ;;
  hyperlink_click)
    # A click on a link of a page that holds a picture, a paragraph of its
    # own style and a numbered list shows the second page in the frame: it
    # begins with the picture, whose first cel is red.
    cp "$fixtures"/hyperlink_pages/* "$out/"
    start_player hyperlink_click.yobj
    # The picture in the second line of the first page.
    wait_colour Reader 71 27 "255 0 0" >/dev/null
    [ "$(probe window Reader 4 1 | sed -n 2p)" = "255 255 255" ] || fail "the first page shows a colour above its link"
    input click Reader 20 8
    wait_colour Reader 4 1 "255 0 0" >/dev/null
    input key Reader q
    finish 0
    ;;
  dialogue_answers)
    # Four modal dialogues over the window, one after the other: each one
    # is shown and waits until the user answers it: "y" (Okay), a click in
    # it (Retry), its close box (Cancel), Esc (Cancel). A click on the
    # window while a dialogue is open does not reach the window.
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    WYM_TIMEOUT_MS=60000 start "$(own dialogue.yobj)"
    input shown "First question"
    sleep 1
    [ ! -e answers.txt ] || fail "the first dialogue returned unanswered"
    input click Asker 5 5
    input key "First question" y
    input click "Second question" 20 50
    input close "Third question"
    input key "Fourth question" Escape
    finish 0
    diff -u "$fixtures/answers.txt.expected" answers.txt || fail "answers.txt differs"
    ;;
  message_dialogue)
    # Three message dialogues over the window: Enter presses the second
    # button of "Yes, No" (answer 1); Esc closes "Retry(r);C", whose label C
    # counts as a cancel button (answer -1); a message without buttons is
    # 400 pixels wide and its close box answers -1. Its markup entities show
    # as text.
    start_player message_dialogue.yobj
    input shown "First message"
    [ ! -e answers.txt ] || fail "the first message returned unanswered"
    input key "First message" Return
    input shown "Second message"
    input key "Second message" Escape
    input shown "Third message"
    size=$(shown "Third message" | head -n 1 | cut -d' ' -f3)
    [ "$size" = 400 ] || fail "the message without buttons is $size pixels wide, not 400"
    input close "Third message"
    finish 0
    expect_written answers.txt "first:Int=1;"
    expect_written answers.txt "second:Int=-1;"
    expect_written answers.txt "third:Int=-1;"
    ;;
  message_text_clicked)
    # A click on a message's text leaves Enter to the default button: the
    # second button of "Yes, No" answers 1.
    start_player message_dialogue.yobj
    input shown "First message"
    input click "First message" 60 50 1 1
    input key "First message" Return
    input shown "Second message"
    input key "Second message" Escape
    input close "Third message"
    finish 0
    expect_written answers.txt "first:Int=1;"
    expect_written answers.txt "second:Int=-1;"
    ;;
  dialogue_keys_at_once)
    # A modal dialogue takes the keyboard when it opens: keys typed without
    # a click (the focus where the application or the window manager put
    # it) answer message boxes and reach the file dialogue's name field.
    start_player message_dialogue.yobj
    input shown "First message"
    input type "First message" Return
    input shown "Second message"
    input type "Second message" Escape
    input close "Third message"
    finish 0
    expect_written answers.txt "first:Int=1;"
    expect_written answers.txt "second:Int=-1;"
    start_player file_dialogue_pick.yobj
    wait_colour Picking 5 5 "128 128 128" >/dev/null
    input click Picking 238 31
    shown "Select Data" >/dev/null
    for key in c h o s e n period t x t Return; do input type "Select Data" "$key"; done
    finish 0
    expect_written picked.txt "path:String=\"$out/chosen.txt\";"
    ;;
  dialogue_title_bar)
    # A message box shows its title in the title bar it builds itself, in
    # white on the bar's blue while it is the active window, and the close
    # button at the bar's right end closes it: the message answers -1.
    # The bar stands within the margins of the message's frame, which fills
    # the window: 11 pixels from the frame's left and right edges (0 and
    # 399), its margin and border.
    start_player titled_message.yobj
    input shown "Sea Report"
    settled_shot "Sea Report" "$out/titled_message.png"
    readable "$out/titled_message.png" "the caption" 20 8 110 30 "0 0 192" "255 255 255"
    ends=$(shown "Sea Report" 10 12 11 12 388 12 389 12 | tail -n +2 | tr '\n' ' ')
    [ "$ends" = "192 192 192 0 0 192 0 0 192 192 192 192 " ] || fail "the bar's ends show $ends"
    input click "Sea Report" 357 22
    input gone "Sea Report"
    finish 0
    expect_written answers.txt "answer:Int=-1;"
    ;;
  dialogue_title_bar_drag)
    # The title bar moves its window with the pointer: dragged by the
    # caption 60 pixels right and 40 down, then by the bar's empty middle
    # 100 left and 20 up. The close button closes the window where it now
    # stands.
    start_player titled_message.yobj
    input shown "Sea Report"
    read -r x y _ <<<"$(shown "Sea Report")"
    input drag "Sea Report" 60 22 120 62
    stands_at "Sea Report" $((x + 60)) $((y + 40))
    input drag "Sea Report" 200 22 100 2
    stands_at "Sea Report" $((x - 40)) $((y + 20))
    input click "Sea Report" 357 22
    input gone "Sea Report"
    finish 0
    expect_written answers.txt "answer:Int=-1;"
    ;;
  dialogue_help_hint)
    # With ShowHelpHint the title bar shows "ClickForHelp" left of its
    # buttons, white on the bar's blue, blinking; after ten blinks of half a
    # second it has gone for good: the bar stays plain there.
    start_player help_hint_dialogue.yobj
    input shown "Harbour Help"
    hint="$out/hint.png"
    for _ in $(seq 50); do
      probe shot "Harbour Help" "$hint" 2>/dev/null && [ "$(ink_points "$hint" 200 6 300 22 "255 255 255")" -ge 12 ] && break
      sleep 0.1
    done
    [ "$(ink_points "$hint" 200 6 300 22 "255 255 255")" -ge 12 ] || fail "no help hint shown left of the buttons ($hint)"
    # Plain for 1.6 s on end: longer than a blink leaves it hidden.
    plain=0
    for _ in $(seq 200); do
      probe shot "Harbour Help" "$hint" 2>/dev/null || fail "\"Harbour Help\" went"
      if [ "$(ink_points "$hint" 200 6 300 22 "255 255 255")" -eq 0 ]; then plain=$((plain + 1)); else plain=0; fi
      [ "$plain" -ge 8 ] && break
      sleep 0.2
    done
    [ "$plain" -ge 8 ] || fail "the help hint never went ($hint)"
    ;;
  dialogue_window_title)
    # A dialogue without a title of its own, opened with the title "Harbour
    # Master", shows that title in its title bar (once a click on the
    # content has made it the active window, as a window manager may not).
    start_player window_titled_dialogue.yobj
    input shown "Harbour Master"
    input click "Harbour Master" 160 100
    wait_colour "Harbour Master" 200 12 "0 0 192" >/dev/null
    settled_shot "Harbour Master" "$out/window_titled.png"
    readable "$out/window_titled.png" "the caption" 22 8 110 24 "0 0 192" "255 255 255"
    input key "Harbour Master" Escape
    input gone "Harbour Master"
    ;;
  app_caption_title)
    # A captioned application window is titled with the application's file
    # name at the start, though the application names a title.
    start_player captioned_app.yobj
    input shown captioned_app
    input key captioned_app q
    input gone captioned_app
    finish 0
    ;;
  dialogue_content_border)
    # The dialogue's content, a yellow frame without a border of its own,
    # wears the dialogue's border all round: a raised edge, white at the
    # left, grey at the right, and 3 pixels of margin, within which the
    # title bar stands (blue, once a click has made the window active).
    start_player window_titled_dialogue.yobj
    input shown "Harbour Master"
    input click "Harbour Master" 160 100
    wait_colour "Harbour Master" 200 12 "0 0 192" >/dev/null
    seen=$(shown "Harbour Master" 0 80 1 80 2 80 317 80 318 80 319 80 2 12 3 12 316 12 317 12 | tail -n +2 | tr '\n' ' ')
    expected="255 255 255 255 255 255 255 255 0 255 255 0 168 168 168 168 168 168 255 255 0 0 0 192 0 0 192 255 255 0 "
    [ "$seen" = "$expected" ] || fail "the dialogue's edges show $seen"
    ;;
  message_box_edges)
    # A message box is as large as its content: 400 x 284 pixels of the
    # message's grey frame, whose raised edge (dark grey at the right, black
    # at the bottom) lies on the window's sides, with no white beside or
    # below it.
    start_player titled_message.yobj
    input shown "Sea Report"
    read -r _ _ width height < <(shown "Sea Report" | head -n 1)
    [ "$width x $height" = "400 x 284" ] || fail "the message box is $width x $height pixels, not 400 x 284"
    settled_shot "Sea Report" "$out/message_edges.png"
    for band in "right 392 40 399 240" "bottom 10 276 390 283"; do
      read -r side x0 y0 x1 y1 <<<"$band"
      white=$(ink_points "$out/message_edges.png" "$x0" "$y0" "$x1" "$y1" "255 255 255")
      [ "$white" -eq 0 ] || fail "$white white points along the $side side ($out/message_edges.png)"
    done
    edges=$(shown "Sea Report" 399 100 200 283 | tail -n +2 | tr '\n' ' ')
    [ "$edges" = "102 102 102 0 0 0 " ] || fail "the frame's raised edge does not reach the window's sides: $edges"
    input close "Sea Report"
    input gone "Sea Report"
    finish 0
    ;;
  window_move_sash)
    # A frame with the draw style WinMoveSash moves its window with the
    # pointer, as a title bar does: dragged 60 pixels right and 40 down,
    # then 100 left and 20 up. A drag on the plain frame below leaves the
    # window where it stands.
    start_player move_sash_frame.yobj
    input shown Mover
    wait_colour Mover 120 15 "0 160 0" >/dev/null
    read -r x y _ <<<"$(shown Mover)"
    input drag Mover 120 15 180 55
    stands_at Mover $((x + 60)) $((y + 40))
    input drag Mover 120 25 20 5
    stands_at Mover $((x - 40)) $((y + 20))
    input drag Mover 120 100 60 130
    sleep 0.5
    stands_at Mover $((x - 40)) $((y + 20))
    input key Mover q
    finish 0
    ;;
  dialogue_colours)
    # The engine's dialogues show their children on the standard white, not
    # on black: the file dialogue beside its lists.
    start_player file_dialogue_pick.yobj
    wait_colour Picking 5 5 "128 128 128" >/dev/null
    input click Picking 238 31
    wait_colour "Select Data" 5 30 "255 255 255" >/dev/null
    wait_colour "Select Data" 20 300 "255 255 255" >/dev/null
    # Then every built-in dialogue as a person reads it: each row of a table
    # names a label, frame title, entry, button caption or selection, its
    # box in the dialogue's picture (x0 y0 x1 y1), the colour behind it and
    # the colour of its text.
    white="255 255 255" black="0 0 0" silver="192 192 192"
    look() {
      local title=$1 picture="$out/$2.png"
      settled_shot "$title" "$picture"
      while read -r what x0 y0 x1 y1 r g b ir ig ib; do
        readable "$picture" "$2: $what" "$x0" "$y0" "$x1" "$y1" "$r $g $b" "$ir $ig $ib"
      done
    }
    look "Select Data" file_dialogue <<ROWS
the_name_label 120 419 181 434 $white $black
the_proposed_name_marked 218 421 264 433 $black $white
the_look_in_list 230 46 290 62 $white $black
the_first_entry 136 74 220 87 $white $black
the_Okay_caption 536 418 573 434 $white $black
ROWS
    input key "Select Data" Escape
    input close Picking
    finish 0
    start_player message_dialogue.yobj
    input shown "First message"
    look "First message" message_box <<ROWS
the_message 14 38 110 54 $white $black
the_Yes_caption 174 248 204 266 $silver $black
ROWS
    input key "First message" Return
    input key "Second message" Escape
    input close "Third message"
    finish 0
    start_player launch_question.yobj
    input shown Confirmation
    look Confirmation launch_question <<ROWS
the_question 14 56 200 72 $white $black
the_No_caption 218 248 244 266 $silver $black
ROWS
    # The program's name stands in bold, with no markup shown as text. The
    # title bar (magenta in the reference) is not compared: it is blue or
    # silver as the window manager makes the window active or not.
    looks_like "$out/launch_question.png" "$fixtures/../../data/dialogues/launch_question.png"
    input key Confirmation Alt_L+n
    finish 0
    expect_written launched.txt "started:Bool=False;"
    start_player colour_dialogue.yobj
    wait_colour colour_dialogue 5 5 "128 128 128" >/dev/null
    input click colour_dialogue 50 17 1 2
    input shown "ChangeColor - Sea"
    look "ChangeColor - Sea" colour_dialogue <<ROWS
the_old_colour_label 8 42 75 58 $silver $black
the_name_line 110 298 160 316 $white $black
the_Okay_caption 380 436 450 456 $silver $black
the_palette_title 22 324 110 336 $silver $black
ROWS
    # The window holds the content's 600 pixels and its margins: right of
    # the mode buttons (their edges at 601) the dialogue's silver shows.
    [ "$("$PICTURE_CHECK" colours "$out/colour_dialogue.png" 604 36 612 298 2>&1)" = "2367 $silver" ] ||
      fail "the colour dialogue's window ends at its mode buttons ($out/colour_dialogue.png)"
    input click "ChangeColor - Sea" 528 445
    input close colour_dialogue
    finish 0
    start_player editor_find.yobj
    wait_colour FindApp 200 100 "255 255 255" >/dev/null
    input click FindApp 60 22
    input key FindApp Control_L+f
    input shown "Find Dialog"
    look "Find Dialog" find_dialogue <<ROWS
the_find_label 8 32 80 50 $silver $black
the_Find_Next_caption 380 36 480 54 $silver $black
ROWS
    # The find field is an entry: white.
    [ "$("$PICTURE_CHECK" colours "$out/find_dialogue.png" 100 36 270 50 | head -n 1 | cut -d' ' -f2-)" = "$white" ] ||
      fail "the find field is not white"
    input click "Find Dialog" 430 73
    input close FindApp
    finish 0
    start_player font_drop_list_pick.yobj
    wait_colour FontApp 280 100 "128 128 128" >/dev/null
    input click FontApp 210 30
    input shown drop_sheet
    look drop_sheet font_panel <<ROWS
the_first_font 22 116 60 134 $white $black
the_Apply_caption 30 314 80 332 $silver $black
the_add_frame_title 22 378 110 390 $silver $black
ROWS
    input click drop_sheet 140 322
    input close FontApp
    finish 0
    mkdir -p "$out/tmp"
    TMPDIR="$out/tmp" WYM_TIMEOUT_MS=60000 start "$fixtures/ask.ypkg"
    input shown ""
    look "" package_path <<ROWS
the_path_label 5 32 300 50 $silver $black
the_proposed_path 10 56 200 72 $white $black
the_Okay_caption 95 96 140 116 $silver $black
ROWS
    input key "" Escape
    finish 1
    ;;
  long_message)
    # A long message's dialogue grows to show it (thirty lines: the text's
    # height and 96 pixels), but never past the screen's 768 pixels.
    start_player long_message.yobj
    read -r _ _ _ height < <(shown "Long message" | head -n 1)
    [ "$height" -gt 500 ] && [ "$height" -lt 768 ] || fail "the thirty lines' dialogue is $height pixels high"
    input key "Long message" Return
    read -r _ _ _ height < <(shown "Longer message" | head -n 1)
    [ "$height" -eq 768 ] || fail "the two hundred lines' dialogue is $height pixels high, not the screen's 768"
    input key "Longer message" Return
    finish 0
    expect_written answers.txt "long:Int=0;"
    expect_written answers.txt "longer:Int=0;"
    ;;
  first_time_hint)
    # A first-time hint shows until the user ticks its box. Unattended the
    # box stays unticked: the hint shows both times and stays on ("1").
    # Under X11 the user ticks it and answers "Okay": it shows neither again
    # in that run nor in the next, and "0" is kept under its text.
    hints="$out/persistent/settings/FirstTimeMsg.yspc"
    if [ "$mode" = x11 ]; then
      start_player first_time_hint.yobj
      read -r _ _ width height < <(shown "First hint" | head -n 1)
      # The box stands at the left above the "Okay" button.
      input click "First hint" 50 $(( height - 69 ))
      input click "First hint" $(( width / 2 + 8 )) $(( height - 35 ))
      finish 0
      expect_written note.txt "hints:Int=2;"
      expect_written "$hints" '"Drag the pieces into place."    "0"'
      WYM_TIMEOUT_MS=20000 run 0 "$out/first_time_hint.yobj"
    else
      run 0 "$(own first_time_hint.yobj)"
      [ "$(grep -cF "First hint: Drag the pieces into place." "$out/stderr.txt")" -eq 2 ] || fail "the hint did not show twice"
      expect_written "$hints" '"Drag the pieces into place."    "1"'
    fi
    expect_written note.txt "hints:Int=2;"
    ;;
  dialogue_timeout)
    # A run whose time runs out while a modal dialogue waits ends with the
    # time limit's status, without being killed. The limit leaves a loaded
    # machine time to show the dialogue first.
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    WYM_TIMEOUT_MS=20000 start "$(own dialogue.yobj)"
    input shown "First question"
    kill -0 "$player" 2>/dev/null || fail "the player ended before its time limit"
    finish 124
    if grep -qF "did not end after its time limit" "$out/stderr.txt"; then fail "the modal loop held on"; fi
    ;;
  dialogue_hook)
    # On a display the test hook answers every modal dialogue at once with
    # its close reason (2, Retry), naming it on standard error.
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    WYM_DIALOG_ANSWER=2 WYM_TIMEOUT_MS=60000 run 0 "$(own dialogue.yobj)"
    for question in First Second Third Fourth; do expect_text "$question question: answered 2 by the test hook"; done
    for answer in first second third fourth; do expect_written answers.txt "$answer:CloseReason=Retry;"; done
    ;;
  loose_dialogue)
    # A modal dialogue that no window holds opens and waits for the user:
    # OpenDialog returns only when "y" closes it.
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    WYM_TIMEOUT_MS=60000 start "$(own loose_dialogue.yobj)"
    input shown "Loose question"
    sleep 1
    [ ! -e loose.txt ] || fail "OpenDialog returned before the dialogue was answered"
    input key "Loose question" y
    finish 0
    expect_written loose.txt "key:Int=121;"
    expect_written loose.txt "returned:Int=1;"
    ;;
  browser_kinds)
    # OpenBrowser with a data kind asks through the file dialogue with the
    # kind's filter and title; the hook's OK takes the proposed name with
    # the filter's extension ("scripty" saving "report": report.yobj).
    mkdir -p "$out/docs"
    WYM_DIALOG_ANSWER=0 WYM_TIMEOUT_MS=60000 run 0 "$(own browser_kinds.yobj)"
    expect_text "Save one: $out/docs/report"
    for title in "Select Sound" "Select ScriptY File" "Select File Path and Name" "Save Image File"; do
      expect_text "$title: "
    done
    expect_written chosen.txt "first:String=\"$out/docs/report.yobj\";"
    expect_written chosen.txt "count:Int=1;"
    ;;
  class_dialogue)
    # A dialogue made from a class text opens and stays until a key closes
    # it; CreateDialog answers how it was closed.
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    WYM_TIMEOUT_MS=60000 start "$(own class_dialogue.yobj)"
    input shown "Class question"
    sleep 1
    [ ! -e answers.txt ] || fail "the first dialogue returned unanswered"
    input key "Class question" y
    input key "Second class question" y
    finish 0
    expect_written answers.txt "first:CloseReason=Retry;"
    expect_written answers.txt "second:CloseReason=Okay;"
    ;;
  dialogue_unattended)
    # Without a user (headless) a modal dialogue opens and closes at once,
    # answering Cancel, and says so on standard error. (The time limit only
    # turns a hang into a failure.)
    WYM_TIMEOUT_MS=60000 run 0 "$(own dialogue.yobj)"
    diff -u "$fixtures/unanswered.txt.expected" answers.txt || fail "answers.txt differs"
    for question in First Second Third Fourth; do expect_text "$question question: no user to answer; closed"; done
    ;;
  window_background)
    # A grey window with a child that paints nothing: grey all over, in the
    # middle of the 1024 x 768 screen.
    start_player window_background.yobj
    wait_colour plain 5 5 "128 128 128" >/dev/null
    place=$(shown plain 5 5 60 80 315 195)
    [ "$place" = "$(printf '352 284 320 200\n128 128 128\n128 128 128\n128 128 128')" ] \
      || fail "the window shows: $place"
    ;;
  frame_client)
    # The frame's layout places the picture at the start of its client
    # area, inside its margins.
    cp "$fixtures"/../../data/image_objects/solid.jpg "$out/"
    start_player frame_client.yobj
    wait_colour shelf 26 20 "199 60 29" >/dev/null
    seen=$(shown shelf 14 8 37 31 13 20 26 7 38 20 26 32 | tail -n +2 | tr '\n' ' ')
    expected="199 60 29 199 60 29 0 0 0 0 0 0 0 0 0 0 0 0 "
    [ "$seen" = "$expected" ] || fail "the window shows $seen"
    ;;
  label_window)
    # A disabled label draws its strokes grey across the middle of its
    # text, and nothing in its own colour.
    start_player label_window.yobj
    points=$(for x in $(seq 10 150); do printf '%s 40 ' "$x"; done)
    for _ in $(seq 300); do
      seen=$(shown caption $points | tail -n +2)
      echo "$seen" | grep -qx "168 168 168" && break
      sleep 0.1
    done
    echo "$seen" | grep -qx "168 168 168" || fail "the label shows no grey: $(echo "$seen" | sort -u | tr '\n' ' ')"
    ! echo "$seen" | grep -qx "200 0 0" || fail "the disabled label shows its own colour"
    ;;
  button_click)
    # The user's click on a button in a frame: pressed (on while held),
    # released and activated once; the activation handler writes the file.
    start_player button_click.yobj
    wait_colour Clicker 5 5 "128 128 128" >/dev/null
    input click Clicker 80 50
    finish 0
    expect_written clicked.txt 'presses:Int=1;'
    expect_written clicked.txt 'releases:Int=1;'
    expect_written clicked.txt 'activated:Int=1;'
    expect_written clicked.txt 'state_in_between:Float=1'
    ;;
  colour_pick_drag)
    # The user's drag across a colour pick box: the press and each step
    # point at a new spot, and the box's change handler counts them.
    start_player colour_pick_drag.yobj
    wait_colour Picker 5 5 "128 128 128" >/dev/null
    input drag Picker 40 45 180 45
    finish 0
    expect_written picked.txt 'changes:Int=6;'
    ;;
  colour_box_eyedropper)
    # A click with Shift held on a colour box starts its eyedropper; the
    # pointer moves over the window's blue and a click there ends it: the
    # box took the blue.
    start_player colour_box_eyedropper.yobj
    wait_colour Dropper 150 60 "30 90 200" >/dev/null
    input click_holding Dropper 20 20 Shift_L
    input move Dropper 140 60
    input move Dropper 150 60
    input click Dropper 150 60
    finish 0
    expect_written dropper.txt 'picked:RGBA=(30, 90, 200, 255);'
    ;;
  colour_dialogue)
    # A double click on the palette swatch Sea opens the colour dialogue.
    # The user types "Sky" into its name line and 0 into its red input,
    # chooses the model CMYK in its list and presses OK: Sky and Sky2 are
    # taken, so Sea becomes Sky3 with the new colour. The application keeps
    # the dialogue's model and colours.
    start_player colour_dialogue.yobj
    wait_colour colour_dialogue 5 5 "128 128 128" >/dev/null
    input click colour_dialogue 50 17 1 2
    dialogue="ChangeColor - Sea"
    shown "$dialogue" >/dev/null
    input click "$dialogue" 156 304
    input key "$dialogue" Control_L+a
    input key "$dialogue" Shift_L+s
    input key "$dialogue" k
    input key "$dialogue" y
    input click "$dialogue" 36 147
    input key "$dialogue" Control_L+a
    input key "$dialogue" 0
    input key "$dialogue" Return
    # The model list opens; its fourth entry is CMYK.
    input click "$dialogue" 236 106
    input shown drop_sheet
    input click "$dialogue" 150 196
    input click "$dialogue" 414 444
    finish 0
    expect_written swatch.txt 'name:String="Sky3";'
    expect_written swatch.txt 'picked:RGBA=(0, 90, 160, 255);'
    expect_written "$out/persistent/settings/ColorDialog.yspc" 'dmode = CMYK;'
    expect_written "$out/persistent/settings/ColorDialog.yspc" 'newcolor = (0, 90, 160, 255);'
    ;;
  value_input_click)
    # The user's click on the unmarked "Upper" check mark of a set input
    # adds its bit to the marked "Left" one; the input's change handler
    # writes the value once. The marks stand below the input's title.
    start_player value_input_click.yobj
    wait_colour Edges 5 5 "128 128 128" >/dev/null
    input click Edges 60 60
    finish 0
    expect_written value.txt 'got:Int=5;'
    expect_written value.txt 'changes:Int=1;'
    ;;
  header_divider_drag)
    # The user drags the gap after a header's first head from 72 to 200:
    # the head grows to 178 pixels and the next head starts one gap later.
    start_player header_divider_drag.yobj
    wait_colour Columns 40 32 "255 255 255" >/dev/null
    input drag Columns 72 32 200 32
    finish 0
    expect_written resized.txt 'width:GeoScalar=178 pixel;'
    expect_written resized.txt 'next_x:GeoScalar=182 pixel;'
    ;;
  calendar_day_click)
    # A press on 18 February 2004 (Wednesday of the third week) of a
    # calendar reaches the calendar, whose handler works the day out from
    # the press's place; the month's name stands in its companion label.
    start_player calendar_day_click.yobj
    wait_colour Month 5 5 "255 255 255" >/dev/null
    input click Month 150 105
    finish 0
    expect_written clicked.txt 'day:Int=18;'
    expect_written clicked.txt 'month:String="February";'
    ;;
  form_item_drag)
    # The user drags a chip in a table form's row by 120 pixels: it lands
    # on the start of the third 50-pixel column.
    start_player form_item_drag.yobj
    wait_colour Table 55 25 "255 0 0" >/dev/null
    input drag Table 55 25 175 25
    sleep 1
    input click Table 20 100
    finish 0
    expect_written chip.txt 'chip_x:GeoScalar=100 pixel;'
    ;;
  up_down_arrow_and_slider)
    # A click on a number input's up arrow steps it from 50 to 55; a click on
    # its slide pop button opens the slider sheet below it, and a drag of
    # the sheet's thumb (placed from the window's corner, the sheet lies
    # below it) to the far end gives the top of the range.
    start_player up_down_arrow_and_slider.yobj
    wait_colour Numbers 5 5 "128 128 128" >/dev/null
    input click Numbers 131 26
    input click Numbers 25 40
    sleep 1
    input drag Numbers 95 56 275 56
    finish 0
    expect_written number.txt 'first:Double=55;'
    expect_written number.txt 'second:Double=200;'
    ;;
  tab_click)
    # The first page is drawn blue below the tabs; a click on the second
    # tab shows the green page, whose switch is written once.
    start_player tab_click.yobj
    wait_colour Tabbed 150 120 "0 0 255" >/dev/null
    input click Tabbed 102 22
    finish 0
    expect_written tab.txt 'active:String="second";'
    expect_written tab.txt 'switches:Int=1;'
    ;;
  thumb_slider_click)
    # A click on a multi-thumb slider's path adds a thumb; the slider's
    # change handler writes the count once.
    start_player thumb_slider_click.yobj
    wait_colour Stops 5 5 "128 128 128" >/dev/null
    input click Stops 120 40
    finish 0
    expect_written thumbs.txt 'changes:Int=1;'
    ;;
  menu_keys)
    # A menu bar's sheet opens on a click and takes the keyboard: Down,
    # Down and Return choose its second item, whose handler writes the
    # file and quits.
    start_player menu_keys.yobj
    wait_colour MenuApp 150 150 "128 128 128" >/dev/null
    input click MenuApp 20 12
    input shown drop_sheet
    input key MenuApp Down
    input key MenuApp Down
    input key MenuApp Return
    finish 0
    expect_written picked.txt 'picked:String="save";'
    ;;
  file_dialogue_pick)
    # A click on the file input's pick button opens the file dialogue
    # "Select Data" over the window; the user clicks into its name field,
    # types "chosen.txt" over the proposed name and presses Return: the input's handler writes the full
    # path it took.
    start_player file_dialogue_pick.yobj
    wait_colour Picking 5 5 "128 128 128" >/dev/null
    input click Picking 238 31
    dialogue="Select Data"
    shown "$dialogue" >/dev/null
    # The name field lies 66 pixels above the bottom of the dialogue's body.
    input click "$dialogue" 246 418
    input key "$dialogue" Control_L+a
    for key in c h o s e n period t x t; do input key "$dialogue" "$key"; done
    input key "$dialogue" Return
    finish 0
    expect_written picked.txt "path:String=\"$out/chosen.txt\";"
    ;;
  file_dialogue_folders)
    # A double click on a folder of the file dialogue's list opens it at
    # once: the list shows the folder's one file, and the second row, where
    # the application's folder showed another entry, is empty. The up-level
    # button goes back; a double click on the folder and one on its file
    # choose that file.
    mkdir -p "$out/sub" && echo only > "$out/sub/only.txt"
    start_player file_dialogue_pick.yobj
    wait_colour Picking 5 5 "128 128 128" >/dev/null
    input click Picking 238 31
    dialogue="Select Data"
    shown "$dialogue" >/dev/null
    second_row() {
      for _ in $(seq 50); do
        settled_shot "$dialogue" "$out/$1.png"
        inked=$("$PICTURE_CHECK" colours "$out/$1.png" 136 90 220 102 | awk '$2 < 128 { n += $1 } END { print n + 0 }')
        [ "$2" = empty ] && [ "$inked" -eq 0 ] && return 0
        [ "$2" = filled ] && [ "$inked" -gt 0 ] && return 0
        sleep 0.1
      done
      fail "the second row of the list is not $2 ($out/$1.png)"
    }
    second_row first filled
    # "sub" heads the list.
    input click "$dialogue" 147 81 1 2
    second_row sub empty
    readable "$out/sub.png" "the file of sub" 136 74 220 87 "255 255 255" "0 0 0"
    # The first button of the tool bar.
    input click "$dialogue" 456 52
    second_row back filled
    input click "$dialogue" 147 81 1 2
    second_row sub_again empty
    input click "$dialogue" 150 81 1 2
    finish 0
    expect_written picked.txt "path:String=\"$out/sub/only.txt\";"
    ;;
  file_dialogue_typed)
    # The file dialogue opens with its name field holding the keyboard and
    # the proposed name marked: the user types "chosen.txt" at once, without
    # a click, and presses Return.
    start_player file_dialogue_pick.yobj
    wait_colour Picking 5 5 "128 128 128" >/dev/null
    input click Picking 238 31
    dialogue="Select Data"
    shown "$dialogue" >/dev/null
    for key in c h o s e n period t x t; do input key "$dialogue" "$key"; done
    input key "$dialogue" Return
    finish 0
    expect_written picked.txt "path:String=\"$out/chosen.txt\";"
    ;;
  text_input_enter)
    # The user clicks into a text input, types "hi" and presses Return:
    # the window shows the white input and then the typed letters, and the
    # input's Enter handler writes the text it took.
    start_player text_input_enter.yobj
    wait_colour TypingApp 120 30 "255 255 255" >/dev/null
    input click TypingApp 60 30
    input key TypingApp h
    input key TypingApp i
    inked=""
    for _ in $(seq 50); do
      inked=$(shown TypingApp $(for x in $(seq 24 44); do echo "$x 31"; done) | tail -n +2 | grep -vc "255 255 255")
      [ "$inked" -gt 0 ] && break
      sleep 0.1
    done
    [ "$inked" -gt 0 ] || fail "the typed letters never showed in the input"
    input key TypingApp Return
    finish 0
    expect_written typed.txt 'typed:String="hi";'
    ;;
  code_editor)
    # A code editor colours its words by kind: the keyword "while" shows
    # blue, the plain word after it black and the line comment below green.
    [ "$mode" = x11 ] && { echo "headless only: skipped"; exit 77; }
    cp "$fixtures/code_editor.yobj" "$out/"
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/code_editor.yobj"
    keyword=$(hue_count "$out/CodeApp.ppm" 28 72 10 24 blue)
    plain_blue=$(hue_count "$out/CodeApp.ppm" 78 130 10 24 blue)
    plain=$(hue_count "$out/CodeApp.ppm" 78 130 10 24 dark)
    comment=$(hue_count "$out/CodeApp.ppm" 28 90 26 40 green)
    [ "$keyword" -gt 40 ] || fail "the keyword shows $keyword blue points"
    [ "$plain_blue" -eq 0 ] && [ "$plain" -gt 40 ] || fail "the plain word shows $plain dark and $plain_blue blue points"
    [ "$comment" -gt 40 ] || fail "the comment shows $comment green points"
    ;;
  text_editor_drop)
    # A text file that a file manager drops on a text editor (XDND) becomes
    # the editor's text; a double click on the mark line reaches the
    # script.
    start_player text_editor_drop.yobj
    wait_colour DropApp 200 60 "255 255 255" >/dev/null
    printf 'dropped from a file manager\n' >"$out/notes.txt"
    input drop DropApp 100 50 "$out/notes.txt"
    for _ in $(seq 50); do
      grep -qF 'dropped from a file manager' shown.txt 2>/dev/null && break
      sleep 0.1
    done
    expect_written shown.txt 'text:String="dropped from a file manager\n";'
    # A double click in the strip left of the text calls "OnLineDClicked".
    input click DropApp 13 20 1 2
    for _ in $(seq 50); do
      grep -qF 'line_clicked:Int=1;' shown.txt 2>/dev/null && break
      sleep 0.1
    done
    expect_written shown.txt 'line_clicked:Int=1;'
    finish 0
    ;;
  code_editor_typing)
    # Keys typed into a code editor on a display take the colours of their
    # kinds on the screen: the keyword blue, the comment green; Ctrl+Z
    # takes them back, one per key, and the colours go with them.
    start_player code_editor_typing.yobj
    wait_colour CodeTypingApp 200 60 "255 255 255" >/dev/null
    # hues <blue|green>: points of the second line that lean to the hue.
    hues() {
      for y in $(seq 30 44); do shown CodeTypingApp $(for x in $(seq 14 120); do echo "$x $y"; done) | tail -n +2; done |
        awk -v hue="$1" '{ r = $1; g = $2; b = $3
          if (hue == "blue" && b > r + 80 && b > g + 80) c++
          if (hue == "green" && g > r + 60 && g > b + 60) c++ } END { print c + 0 }'
    }
    [ "$(hues blue)" -eq 0 ] && [ "$(hues green)" -eq 0 ] || fail "the empty line shows colours before typing"
    input click CodeTypingApp 60 38
    for key in w h i l e space slash slash c; do input key CodeTypingApp "$key"; done
    for _ in $(seq 50); do
      grep -qF 'typed:Int=1;' typed.txt 2>/dev/null && break
      sleep 0.1
    done
    expect_written typed.txt 'typed:Int=1;'
    blue=0 green=0
    for _ in $(seq 50); do
      blue=$(hues blue) green=$(hues green)
      [ "$blue" -gt 20 ] && [ "$green" -gt 10 ] && break
      sleep 0.1
    done
    [ "$blue" -gt 20 ] || fail "the typed keyword shows $blue blue points"
    [ "$green" -gt 10 ] || fail "the typed comment shows $green green points"
    for _ in $(seq 9); do input key CodeTypingApp Control_L+z; done
    for _ in $(seq 50); do
      grep -qF 'undone:Int=1;' typed.txt 2>/dev/null && break
      sleep 0.1
    done
    expect_written typed.txt 'undone:Int=1;'
    blue=$(hues blue) green=$(hues green)
    [ "$blue" -eq 0 ] && [ "$green" -eq 0 ] || fail "after the undo the line shows $blue blue and $green green points"
    finish 0
    ;;
  text_editor)
    # A text editor shows its text on white paper. Headless the application
    # writes the text it was given until its time limit. On a display the
    # user clicks into the text, goes to the end of the line and types
    # "hi": the letters show and the text holds them; two Ctrl+Z take them
    # back; a word selected with Shift+Left and copied is on the clipboard
    # and pasted at the line's start, and the application quits once it
    # has seen all three.
    if [ "$mode" != x11 ]; then
      WYM_TIMEOUT_MS=2000 run 124 "$(own text_editor.yobj)"
      expect_written edited.txt 'text:String="first line\n";'
      exit 0
    fi
    start_player text_editor.yobj
    wait_colour EditorApp 200 100 "255 255 255" >/dev/null
    inked() {
      for y in 16 19 22; do shown EditorApp $(for x in $(seq 30 150); do echo "$x $y"; done) | tail -n +2; done |
        grep -vc "255 255 255"
    }
    before=$(inked)
    input click EditorApp 60 22
    input key EditorApp End
    input key EditorApp h
    input key EditorApp i
    after=$before
    for _ in $(seq 50); do
      after=$(inked)
      [ "$after" -gt "$before" ] && break
      sleep 0.1
    done
    [ "$after" -gt "$before" ] || fail "the typed letters never showed ($before inked points before, $after after)"
    for _ in $(seq 50); do
      grep -qF 'typed:Int=1;' edited.txt 2>/dev/null && break
      sleep 0.1
    done
    expect_written edited.txt 'typed:Int=1;'
    input key EditorApp Control_L+z
    input key EditorApp Control_L+z
    for _ in $(seq 50); do
      grep -qF 'undone:Int=1;' edited.txt 2>/dev/null && break
      sleep 0.1
    done
    expect_written edited.txt 'undone:Int=1;'
    # Shift+Left four times selects "line"; Ctrl+C puts it on the
    # clipboard, where another program reads it; Home and Ctrl+V paste it.
    for _ in 1 2 3 4; do input key EditorApp Shift_L+Left; done
    input key EditorApp Control_L+c
    copied=""
    for _ in $(seq 50); do
      copied=$("$X_INPUT" clipboard EditorApp) && [ "$copied" = "line" ] && break
      sleep 0.1
    done
    [ "$copied" = "line" ] || fail "the clipboard holds \"$copied\""
    input key EditorApp Home
    input key EditorApp Control_L+v
    finish 0
    expect_written edited.txt 'text:String="linefirst line\n";'
    expect_written edited.txt 'typed:Int=1;'
    ;;
  editor_find)
    # A text editor opens its find dialogue on Ctrl+F. Headless the
    # application writes the caret's line until its time limit. On a
    # display the user types "beta" into the dialogue's find field and
    # presses Enter: the first "beta" is selected, and shows as the
    # selection in the editor's pixels; a click on "Find Next" selects the
    # second, and the application quits once it has seen both.
    if [ "$mode" != x11 ]; then
      WYM_TIMEOUT_MS=2000 run 124 "$(own editor_find.yobj)"
      expect_written found.txt 'line:String="alpha beta";'
      expect_written found.txt 'marked:String="";'
      exit 0
    fi
    start_player editor_find.yobj
    wait_colour FindApp 200 100 "255 255 255" >/dev/null
    # The points of the first line's "beta": white paper until selected.
    selected() {
      shown FindApp $(for x in $(seq 60 110); do echo "$x 25"; done) | tail -n +2 | grep -vc "255 255 255"
    }
    before=$(selected)
    input click FindApp 60 22
    input key FindApp Control_L+f
    input shown "Find Dialog"
    input click "Find Dialog" 150 42
    for key in b e t a Return; do input key "Find Dialog" $key; done
    for _ in $(seq 50); do
      grep -qF 'first:Int=1;' found.txt 2>/dev/null && break
      sleep 0.1
    done
    expect_written found.txt 'first:Int=1;'
    after=$(selected)
    [ "$after" -gt "$((before + 10))" ] || fail "the found word never showed selected ($before points before, $after after)"
    input click "Find Dialog" 430 42
    finish 0
    expect_written found.txt 'line:String="gamma beta delta";'
    expect_written found.txt 'marked:String="beta";'
    ;;
  drop_list_pick)
    # A click on a drop list's drop button opens its sheet with the list;
    # a click on the first entry chooses it: "OnSelect" hears the entry,
    # and the head shows its text.
    start_player drop_list_pick.yobj
    wait_colour PickApp 200 150 "128 128 128" >/dev/null
    input click PickApp 160 30
    input shown drop_sheet
    input click drop_sheet 20 10
    finish 0
    expect_written picked.txt 'chosen:String="red";'
    expect_written picked.txt 'head:String="red";'
    ;;
  colour_drop_list_pick)
    # A click on a colour drop list's drop button opens its panel with the
    # recent palette; a click on the second swatch (black) chooses it:
    # "OnColorSelected" hears it, and the head shows it as text.
    start_player colour_drop_list_pick.yobj
    wait_colour ColourApp 200 150 "128 128 128" >/dev/null
    input click ColourApp 160 30
    input shown drop_sheet
    input click drop_sheet 30 14
    finish 0
    expect_written picked.txt 'picked:RGBA=(0, 0, 0, 255);'
    expect_written picked.txt 'head:String="(0, 0, 0)";'
    ;;
  colour_list_drop_list_pick)
    # A colour-list drop list's panel shows the list's colours above the
    # recent palette; the user chooses the second (green), raises its red by
    # one with the colour pad's arrow and presses "okay": "OnColorSelected"
    # finds the edited list in the registry text.
    start_player colour_list_drop_list_pick.yobj
    wait_colour ListApp 200 150 "128 128 128" >/dev/null
    input click ListApp 160 30
    input shown drop_sheet
    input click drop_sheet 31 15
    input click drop_sheet 254 183
    input click drop_sheet 133 408
    finish 0
    expect_written colours.txt 'colours:String="((255, 0, 0, 255),(1, 200, 0, 255),(0, 0, 255, 128))";'
    ;;
  font_drop_list_pick)
    # A click on a font drop list's drop button opens the font panel; a
    # click on its second font (the first stand-in of the fonts chosen
    # last) and one on "apply" choose that font: "OnSelect" finds it in the
    # head, and the recent fonts remember it.
    start_player font_drop_list_pick.yobj
    wait_colour FontApp 280 100 "128 128 128" >/dev/null
    input click FontApp 210 30
    input shown drop_sheet
    input click drop_sheet 60 147
    input click drop_sheet 55 317
    finish 0
    expect_written picked.txt 'font:String="Times New Roman";'
    expect_written persistent/font/font_Recent '"Times New Roman"'
    ;;
  menu_click_outside)
    # A click outside an open sheet closes it and gives the keyboard back
    # to the window, whose key handler then hears "q".
    start_player menu_keys.yobj
    wait_colour MenuApp 150 150 "128 128 128" >/dev/null
    input click MenuApp 20 12
    input shown drop_sheet
    input click MenuApp 500 400
    input gone drop_sheet
    input key MenuApp q
    finish 0
    expect_written closed.txt 'keys_after_close:Int=1;'
    [ ! -f picked.txt ] || fail "the menu chose an item"
    ;;
  key_text)
    # Typed keys reach OnKey as KeySym values that StrValueOf turns into
    # their text: the character of a printable key (shifted too), the literal
    # of another (Shift, held for the capital, is a key of its own); the last
    # key is written as a literal that reads back.
    start_player key_text.yobj
    wait_colour KeyText 100 50 "0 128 0" >/dev/null
    for key in a Shift_L+b Left q; do input key KeyText "$key"; done
    finish 0
    expect_written keys.txt 'typed:String="[a][Key_Shift][B][Key_Left][q]";'
    expect_written keys.txt "last:KeySym='q';"
    ;;
  frame_keys)
    # The user drags a frame's bottom-right corner 40 pixels right and 30
    # down, then clicks its free part and types "b": the frame has grown
    # and its child "banana" is selected; the selection handler writes both.
    start_player frame_keys.yobj
    wait_colour Lister 50 25 "255 0 0" >/dev/null
    input drag Lister 209 129 249 159
    wait_colour Lister 240 150 "255 255 255" >/dev/null
    input click Lister 200 60
    input key Lister b
    finish 0
    expect_written selected.txt 'selected:String="banana";'
    expect_written selected.txt 'width:GeoScalar=244 pixel;'
    expect_written selected.txt 'height:GeoScalar=154 pixel;'
    ;;
  book_slides)
    # A slide show in a window: the user types 1, 2 and Enter, and the book
    # shows page 12 (not page 2 nor the next page); its handler writes it.
    cp -r "$fixtures/book_slides" "$out/"
    start_player book_slides.yobj
    wait_colour Slides 120 80 "255 0 0" >/dev/null
    input key Slides 1
    input key Slides 2
    input key Slides Return
    finish 0
    expect_written shown.txt 'page:Int=12;'
    expect_written shown.txt 'pages:Int=2;'
    ;;
  book_tabs)
    # A book's chapter tabs in a tabbed frame: the user clicks the tab of
    # the second chapter and the book turns to its first page, page 2.
    cp -r "$fixtures/book_tabs" "$out/"
    start_player book_tabs.yobj
    wait_colour Chapters 120 120 "255 0 0" >/dev/null
    input click Chapters 102 22
    finish 0
    expect_written shown.txt 'page:Int=2;'
    expect_written shown.txt 'tab:String="two";'
    ;;
  frame_menu)
    # A right click on a frame opens the menu its "OnLoadInstanceMenu"
    # answers, at the pointer; the entry chosen reaches the frame's
    # "OnMenuActivate".
    start_player frame_menu.yobj
    wait_colour Painter 100 60 "255 255 255" >/dev/null
    input click Painter 100 60 3
    input shown popup
    place=$(probe window Painter | head -n 1 | cut -d' ' -f1-2)
    menu=$(probe window popup | head -n 1 | cut -d' ' -f1-2)
    [ "$menu" = "$(( ${place% *} + 100 )) $(( ${place#* } + 60 ))" ] || fail "the menu opened at $menu, the window is at $place"
    input click popup 15 8
    finish 0
    expect_written chosen.txt 'chosen:String="paint";'
    expect_written chosen.txt 'asked:Int=1;'
    ;;
  hypertext_copy)
    # Ctrl+A and Ctrl+C in the hypertext the user clicked into: another
    # program reads the copied text from the clipboard as UTF-8; then the
    # same for a word picked with a double click.
    start_player hypertext_copy.yobj
    wait_colour Copier 230 70 "255 255 255" >/dev/null
    input click Copier 20 10
    input key Copier Control_L+a
    input key Copier Control_L+c
    copied=$("$X_INPUT" clipboard Copier) || fail "no text on the clipboard"
    [ "$copied" = "Café crème, bien sûr" ] || fail "the clipboard holds \"$copied\""
    # A double click selects the word under the pointer, which Ctrl+C copies.
    input click Copier 12 8 1 2
    input key Copier Control_L+c
    for _ in $(seq 100); do
      copied=$("$X_INPUT" clipboard Copier) && [ "$copied" = "Café" ] && break
      sleep 0.1
    done
    [ "$copied" = "Café" ] || fail "after the double click the clipboard holds \"$copied\""
    ;;
  hypertext_paste)
    # Another program offers text on the clipboard: Ctrl+V in a text input
    # pastes it, and Return hands it to the input's handler. An engine
    # object offered by another program is not pasted: the input stays
    # empty.
    for offered in "UTF8_STRING naïve" "ScriptY object : HyperText { \"taken\" };"; do
      rm -f typed.txt
      start_player text_input_enter.yobj
      wait_colour TypingApp 120 30 "255 255 255" >/dev/null
      rm -f offer.txt
      "$X_INPUT" offer TypingApp ${offered%% *} "${offered#* }" >offer.txt &
      offerer=$!
      for _ in $(seq 200); do [ -s offer.txt ] && break; sleep 0.1; done
      [ -s offer.txt ] || fail "the other program could not take the clipboard"
      input click TypingApp 60 30
      input key TypingApp Control_L+v
      input key TypingApp Return
      finish 0
      kill $offerer 2>/dev/null
      case $offered in
        # The application keeps its text in the code page: "ï" is one byte.
        UTF8*) LC_ALL=C expect_written typed.txt "$(printf 'typed:String="na\357ve";')" ;;
        *) expect_written typed.txt 'typed:String;' ;;
      esac
    done
    ;;
  dock_toolbar)
    # A toolbar floats in a utility window above the application's window,
    # where the script placed it (no window manager moves it). The user
    # drags it by its title bar to the top edge of the workspace: while the
    # button is held its outline shows as thin windows of their own, which
    # go with the release; the toolbar then lies in a row of the top dock
    # and its floating window is gone, its two tools shown whole in the row.
    # "q" writes where it ended.
    start_player dock_toolbar.yobj
    shown tools >/dev/null
    [ "$(probe window tools | head -n 1)" = "140 260 120 50" ] || fail "the floating window is not at 140, 260"
    input utility tools DockApp
    input drag_showing tools 60 8 100 -216 DragOutline
    input gone DragOutline
    input gone tools
    settled_shot DockApp "$out/docked.png"
    for tool in "255 0 0" "0 0 255"; do
      seen=$("$PICTURE_CHECK" colours "$out/docked.png" 0 0 399 29 | awk -v c="$tool" '$2 " " $3 " " $4 == c { print $1 }')
      [ "${seen:-0}" -eq 576 ] || fail "the docked row shows ${seen:-0} points of the tool $tool, not its 24 by 24 ($out/docked.png)"
    done
    input key DockApp q
    finish 0
    expect_written docked.txt 'dock:String="top";'
    expect_written docked.txt 'slots:Int=1;'
    ;;
  dock_slide)
    # A sheet in full-screen mode fills the screen (no window manager moves
    # it) and keeps its workspace's docks out of view. The pointer resting
    # at the top edge brings the top dock with its red tool in after half a
    # second, not at once; moving away takes it out again.
    start_player dock_slide.yobj
    [ "$(shown SlideApp | head -n 1)" = "0 0 1024 768" ] || fail "the full-screen window does not fill the screen"
    # The dock's window lies over the sheet's: the screen shows it.
    wait_colour SlideApp 30 15 "160 160 160" >/dev/null
    input move SlideApp 100 0
    [ "$(probe screen 30 15)" = "160 160 160" ] || fail "the dock came at once"
    for _ in $(seq 50); do [ "$(probe screen 30 15)" = "255 0 0" ] && break; sleep 0.1; done
    [ "$(probe screen 30 15)" = "255 0 0" ] || fail "no red tool at the top edge: $(probe screen 30 15)"
    input move SlideApp 300 300
    for _ in $(seq 50); do [ "$(probe screen 30 15)" = "160 160 160" ] && break; sleep 0.1; done
    [ "$(probe screen 30 15)" = "160 160 160" ] || fail "the dock stayed: $(probe screen 30 15)"
    input close SlideApp
    finish 0
    ;;
  frame_wheel)
    # A wheel notch over a frame with a vertical bar scrolls it 24 rows:
    # the red band above moves up and the blue one shows where it was.
    start_player frame_wheel.yobj
    wait_colour Wheel 50 80 "255 0 0" >/dev/null
    input wheel Wheel 50 40 1
    wait_colour Wheel 50 80 "0 0 255" >/dev/null
    wait_colour Wheel 50 60 "255 0 0" >/dev/null
    ;;
  frame_turned_wheel)
    # A half-turned frame moves its pixels the other way round: one notch
    # moves the red band at the bottom 24 rows further down.
    start_player frame_turned_wheel.yobj
    wait_colour Turned 100 40 "255 0 0" >/dev/null
    wait_colour Turned 100 10 "0 0 255" >/dev/null
    input wheel Turned 100 60 1
    wait_colour Turned 100 40 "0 0 255" >/dev/null
    wait_colour Turned 100 60 "255 0 0" >/dev/null
    ;;
  frame_sideways_wheel)
    # With both bars, the horizontal wheel scrolls sideways: one notch to
    # the right moves the red band 24 columns left.
    start_player frame_sideways_wheel.yobj
    wait_colour Sideways 80 50 "255 0 0" >/dev/null
    input hwheel Sideways 40 50 1
    wait_colour Sideways 80 50 "0 0 255" >/dev/null
    wait_colour Sideways 60 50 "255 0 0" >/dev/null
    ;;
  typewriter)
    # A keyframe animation steps frame numbers into a hypertext frame, which
    # reveals that many letters: the top line shows its first five, the
    # line below all of them.
    cp "$fixtures/typewriter.yobj" "$out/"
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=1500 run 124 "$out/typewriter.yobj"
    [ "$(hue_count "$out/typed.ppm" 0 50 0 39 dark)" -gt 0 ] || fail "the first letters are not shown"
    [ "$(hue_count "$out/typed.ppm" 100 230 0 39 dark)" = 0 ] || fail "letters past the fifth are shown"
    [ "$(hue_count "$out/typed.ppm" 100 230 40 79 dark)" -gt 0 ] || fail "the whole line is not shown"
    ;;
  flow_click)
    # Letters poured into a square by a flow: the window shows them side by
    # side in their colours, and a click on the flowed "B" reaches its press
    # handler (one on "A" only counts), which writes the file and quits.
    points="17 33 38 33 46 33 100 33 5 5"
    expected="0 0 200 200 0 0 200 0 0 255 255 255 255 255 255 "
    if [ "$mode" = x11 ]; then
      start_player flow_click.yobj
      wait_colour Flowed 38 33 "200 0 0" >/dev/null
      seen=$(shown Flowed $points | tail -n +2 | tr '\n' ' ')
      [ "$seen" = "$expected" ] || fail "the window shows $seen"
      input click Flowed 17 33
      input click Flowed 38 33
      finish 0
      expect_written flowed.txt 'a_presses:Int=1;'
      expect_written flowed.txt 'b_presses:Int=1;'
    else
      cp "$fixtures/flow_click.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/flow_click.yobj"
      seen=$(shot_colours "$out/Flowed.ppm" $points | tr '\n' ' ')
      [ "$seen" = "$expected" ] || fail "the window showed $seen"
    fi
    ;;
  movie_frame)
    # The test's clip: ten frames of 20 x 12 pixels, frame i in (i x 20, 100,
    # 200 - i x 10). The paused movie put at 550 ms shows frame 5; the other
    # plays to its end, shows the last frame and raises "OnMovieStop". The
    # null sound driver stands in for a sound card.
    "$MOVIE_CLIP_MAKER" "$out/clip.avi" || fail "the clip was not made"
    ALSOFT_DRIVERS=null WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=5000 run 0 "$(own movie_frame.yobj)"
    seen=$(shot_colours "$out/films.ppm" 15 15 29 21 55 15 5 5 | tr '\n' ' ')
    expected="100 100 150 100 100 150 180 100 110 0 0 0 "
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    expect_written "$out/movie.txt" "size 20x12, fps 10, stopped"
    ;;
  movie_graph)
    # The same clip in DirectShow mode: a worker plays it, the frames and
    # the end reach the movie through the main loop; the last frame stays
    # and "OnMovieStop" comes once.
    "$MOVIE_CLIP_MAKER" "$out/clip.avi" || fail "the clip was not made"
    ALSOFT_DRIVERS=null WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=5000 run 0 "$(own movie_graph.yobj)"
    seen=$(shot_colours "$out/graph.ppm" 55 15 5 5 | tr '\n' ' ')
    [ "$seen" = "180 100 110 0 0 0 " ] || fail "the window showed $seen"
    expect_written "$out/movie.txt" "stopped"
    [ "$(grep -c stopped "$out/movie.txt")" = 1 ] || fail "OnMovieStop came more than once"
    ;;
  movie_graph_window)
    # The looping clip in DirectShow mode at twice its size: the graph's
    # child window shows frame after frame there, scaled, and nothing
    # beside it.
    "$MOVIE_CLIP_MAKER" "$out/clip.avi" || fail "the clip was not made"
    export ALSOFT_DRIVERS=null
    start_player movie_graph_window.yobj
    shown "graph window" >/dev/null
    frames=""
    for _ in $(seq 300); do
      read -r corner far beside < <(probe window "graph window" 50 10 89 33 90 10 | tail -n +2 |
        tr ' ' ',' | tr '\n' ' ')
      [ "$beside" = "0,0,0" ] || fail "beside the movie the window shows $beside"
      if [ "$corner" = "$far" ] && [[ "$corner" == *,100,* ]] && [[ " $frames " != *" $corner "* ]]; then
        frames="$frames $corner"
      fi
      [ "$(wc -w <<<"$frames")" -ge 4 ] && break
      sleep 0.1
    done
    [ "$(wc -w <<<"$frames")" -ge 4 ] || fail "the movie showed only the frames$frames"
    ;;
  timer_after_movie)
    # A one-second movie and a schedule due at 2000 ms, started together:
    # the schedule runs about 2000 ms after the start, not 2000 ms after
    # the movie's end.
    "$MOVIE_CLIP_MAKER" "$out/clip.avi" || fail "the clip was not made"
    ALSOFT_DRIVERS=null WYM_TIMEOUT_MS=30000 run 0 "$(own timer_after_movie.yobj)"
    ms=$(sed -n 's/.*quit_after:Int=\([0-9]*\);.*/\1/p' "$out/timers.txt")
    ended=$(sed -n 's/.*movie_ended:Int=\([0-9]*\);.*/\1/p' "$out/timers.txt")
    [ "${ended:-0}" -gt 0 ] || fail "the movie did not end first: $(cat "$out/timers.txt")"
    [ "${ms:-0}" -ge 1900 ] && [ "${ms:-99999}" -lt $((ended + 1900)) ] ||
      fail "the schedule ran ${ms:-never} ms after the start, the movie ended at $ended ms"
    ;;
  movie_damaged)
    # Ten damaged frames of a two-second clip cost their ticks: the movie
    # ends about two seconds after it started, not one; FFmpeg tells
    # nothing on standard error.
    "$MOVIE_CLIP_MAKER" "$out/clip.avi" 20 5 14 || fail "the clip was not made"
    ALSOFT_DRIVERS=null WYM_TIMEOUT_MS=30000 run 0 "$(own movie_damaged.yobj)"
    ms=$(sed -n 's/.*played:Int=\([0-9]*\);.*/\1/p' "$out/damaged.txt")
    [ "${ms:-0}" -ge 1700 ] || fail "the movie played ${ms:-no} ms: $(cat "$out/damaged.txt")"
    ! grep -qi "jpeg\|mjpeg\|@ 0x" "$out/stderr.txt" || fail "FFmpeg's messages reached standard error"
    ;;
  movie_loop)
    # A looping two-second clip keeps its pace on every pass: its key step
    # at 1000 ms comes about two seconds after the one before, the second
    # time too.
    "$MOVIE_CLIP_MAKER" "$out/clip.avi" 20 || fail "the clip was not made"
    ALSOFT_DRIVERS=null WYM_TIMEOUT_MS=30000 run 0 "$(own movie_loop.yobj)"
    for gap in first_gap second_gap; do
      ms=$(sed -n "s/.*$gap:Int=\([0-9]*\);.*/\1/p" "$out/loop.txt")
      [ "${ms:-0}" -ge 1700 ] || fail "the $gap was ${ms:-none} ms: $(cat "$out/loop.txt")"
    done
    ;;
  alt_shortcuts)
    # Alt with a shortcut letter: Alt+S activates the text button "Save"
    # and Alt+F opens the sheet of the menu item "File", whose item the
    # user then chooses; the window's own key handler hears none of them.
    # The application's window takes the file's name as its title.
    start_player alt_shortcuts.yobj
    wait_colour alt_shortcuts 150 150 "128 128 128" >/dev/null
    input key alt_shortcuts Alt_L+s
    input key alt_shortcuts Alt_L+f
    input shown drop_sheet
    input key alt_shortcuts Down
    input key alt_shortcuts Return
    finish 0
    expect_written alt.txt 'saved:Int=1;'
    expect_written alt.txt 'letters_heard:Int=0;'
    ;;
  up_down_names)
    # Number inputs read names of their own members in their text (given
    # by SetText, read as typed text is): "seven+1" gives 8, and "gap+1" in
    # a length input in pixels gives 6 pixels.
    WYM_TIMEOUT_MS=20000 run 0 "$(own up_down_names.yobj)"
    expect_written names.txt 'number:Double=8;'
    expect_written names.txt 'length:GeoScalar=6 pixel;'
    ;;
  pixel_moves)
    # Drawables placed in pixels move from where they stand: MoveTo by
    # lengths in pixels, a keyframe motion added to the place and the
    # "Moving" preset.
    WYM_TIMEOUT_MS=20000 run 0 "$(own pixel_moves.yobj)"
    expect_written moves.txt 'jump_x:GeoScalar=240 pixel;'
    expect_written moves.txt 'jump_y:GeoScalar=240 pixel;'
    expect_written moves.txt 'step_x:GeoScalar=34 pixel;'
    expect_written moves.txt 'step_y:GeoScalar=68 pixel;'
    expect_written moves.txt 'glide_x:GeoScalar=58 pixel;'
    expect_written moves.txt 'glide_y:GeoScalar=44 pixel;'
    ;;
  image_objects)
    # The pictures load beside the application; the window shows their
    # decoded pixels where the image objects stand.
    cp "$fixtures"/../../data/image_objects/* "$out/"
    if [ "$mode" = x11 ]; then
      start_player image_objects.yobj
      wait_colour pictures 12 12 "0 128 255" >/dev/null
      seen=$(shown pictures 10 10 21 33 22 10 33 33 50 10 73 33 62 22 5 5 40 20 | tail -n +2 | tr '\n' ' ')
      expected="0 128 255 0 128 255 255 255 0 255 255 0 199 60 29 199 60 29 199 60 29 0 0 0 0 0 0 "
      [ "$seen" = "$expected" ] || fail "the window shows $seen"
    else
      cp "$fixtures/image_objects.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/image_objects.yobj"
      seen=$(shot_colours "$out/pictures.ppm" 10 10 21 33 22 10 33 33 50 10 73 33 62 22 5 5 40 20 | tr '\n' ' ')
      expected="0 128 255 0 128 255 255 255 0 255 255 0 199 60 29 199 60 29 199 60 29 0 0 0 0 0 0 "
      [ "$seen" = "$expected" ] || fail "the window showed $seen"
    fi
    expect_written "$out/shown.txt" "24x24 24x24"
    ;;
  print_drawables)
    # Each job prints one drawable on one A4 page (8.27 x 11.69 inches)
    # through the test hook's file, the user having agreed; the printable
    # area starts a quarter inch in. Pictures are stretched over it: the
    # square picture "FitToPaper" fills its width and stands in the middle
    # of its height, and PrintFile of the picture file "ActualSize" keeps
    # its quarter inch (24 pixels at 96 a inch). Other drawables are put
    # inside the margins (left 0.075, top 0.0625 of the printable width):
    # the label "ActualSize" at its size on the screen, the frame
    # "FitToPaper" by the whole factor of printer pixels a screen pixel
    # that fits the page, 10 (200 x 90 pixels: 6.67 x 3 inches), and
    # "PixelToPixel" one printer pixel (1/300 inch) a pixel, at the corner
    # of the printable area. A frame that only wraps the picture prints as
    # the picture does.
    cp "$fixtures"/../../data/image_objects/halves.png "$fixtures/print_drawables.yobj" "$out/"
    pdf="$out/printed.pdf"
    while read -r job box colours; do
      rm -f "$out"/*.job "$pdf"
      for part in ${job//+/ }; do touch "$out/$part.job"; done
      WYM_PRINT_FILE="$pdf" WYM_DIALOG_ANSWER=0 run 0 "$out/print_drawables.yobj"
      expect_pdf_pages "$pdf" 1
      expect_pdf_box "$pdf" "${box//,/ }"
      for colour in ${colours//;/ }; do
        shown=$(pdf_ink "$pdf" "${colour//,/ }")
        [ "$shown" -ge 20 ] || fail "$job: the page shows $shown points of ($colour)"
      done
    done <<'JOBS'
picture 0.030,0.168,0.970,0.832 0,128,255;255,255,0
wrapper 0.030,0.168,0.970,0.832 0,128,255;255,255,0
file 0.030,0.021,0.060,0.043 0,128,255;255,255,0
words 0.101,0.063,0.213,0.094 200,0,0
sheet 0.101,0.063,0.907,0.320 128,128,128;0,128,255;255,255,0;200,0,0
sheet+dialogue 0.101,0.063,0.907,0.320 128,128,128;200,0,0
pixels 0.030,0.021,0.111,0.047 128,128,128
JOBS
    # The label is drawn at printer resolution, not drawn on screen pixels
    # and stretched: the edges of its glyphs are a printer pixel or two
    # wide. Stretched 3.125 times, they took about as many pixels between
    # red and white as the glyphs have red ones.
    rm -f "$out"/*.job "$pdf"
    touch "$out/words.job"
    WYM_PRINT_FILE="$pdf" WYM_DIALOG_ANSWER=0 run 0 "$out/print_drawables.yobj"
    read -r full partial < <(pdf_edges "$pdf" "200 0 0")
    [ "$full" -gt 2000 ] && [ "$partial" -lt $((full / 4)) ] ||
      fail "the label's glyphs have $full red pixels and $partial between red and white"
    ;;
  print_text)
    # The editor prints its lines as text in a printer font, not as a
    # picture of the frame: "first line", then the long line cut at the
    # width of the paper (7.77 inches inside the unprintable band), not at
    # the editor's 280 pixels (2.9 inches): its pieces read as the whole
    # line, and each but the last holds more than 40 letters of 16 pixels.
    cp "$fixtures/print_text.yobj" "$out/"
    pdf="$out/printed.pdf"
    WYM_PRINT_FILE="$pdf" WYM_DIALOG_ANSWER=0 run 0 "$out/print_text.yobj"
    expect_pdf_pages "$pdf" 1
    text=$(pdf_text "$pdf" 1 | grep .)
    [ "$(head -n 1 <<<"$text")" = "first line" ] || fail "the page reads: $text"
    long=""
    for letter in {A..Z}; do long+=$(printf "$letter%.0s" {1..10}); done
    pieces=$(tail -n +2 <<<"$text")
    [ "$(tr -d '\n' <<<"$pieces")" = "$long" ] || fail "the long line reads: $pieces"
    short=$(head -n -1 <<<"$pieces" | awk 'length($0) <= 40' | wc -l)
    [ "$(wc -l <<<"$pieces")" -ge 2 ] && [ "$short" -eq 0 ] || fail "the long line was cut into: $pieces"
    ;;
  print_frame)
    # A column that scrolls prints all its rows, not only the three it
    # shows: a copy laid out again at the paper's width, as high as its
    # rows need, over white paper, at its size on the screen. Forty rows of
    # about 0.4 inch are more than the 10.3 inches between the top and
    # bottom margins of an A4 page: the red first row is on the first page,
    # the green last row on the second.
    cp "$fixtures/print_frame.yobj" "$out/"
    pdf="$out/printed.pdf"
    WYM_PRINT_FILE="$pdf" WYM_DIALOG_ANSWER=0 run 0 "$out/print_frame.yobj"
    expect_pdf_pages "$pdf" 2
    [ "$(pdf_ink "$pdf" "200 0 0")" -ge 20 ] || fail "the first row is not on the first page"
    [ "$(pdf_ink "$pdf" "0 150 0")" -eq 0 ] || fail "the last row is on the first page"
    [ "$(pdf_ink "$pdf" "0 150 0" 2)" -ge 20 ] || fail "the last row is not on the second page"
    ;;
  print_refused)
    # With nobody to answer, the print dialogue and the question whether
    # the application may print without it both refuse: nothing is
    # printed, and the refusal is logged.
    cp "$fixtures"/../../data/image_objects/halves.png "$fixtures/print_drawables.yobj" "$out/"
    touch "$out/picture.job" "$out/file.job"
    WYM_PRINT_FILE="$out/printed.pdf" run 0 "$out/print_drawables.yobj"
    expect_text "wants to print on the default printer."
    [ -f "$out/printed.pdf" ] && fail "a refused job was printed"
    expect_written "$out/work/work/error.log" "printing on the default printer"
    touch "$out/dialogue.job"
    WYM_PRINT_FILE="$out/printed.pdf" run 0 "$out/print_drawables.yobj"
    expect_text "Print on the default printer?"
    [ -f "$out/printed.pdf" ] && fail "a cancelled job was printed"
    ;;
  image_modified)
    # The modified image shows its source's halves darkened by 50 where it
    # stands; the hidden source shows nowhere.
    cp "$fixtures"/../../data/image_objects/* "$out/"
    cp "$fixtures/image_modified.yobj" "$out/"
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/image_modified.yobj"
    seen=$(shot_colours "$out/shade.ppm" 12 12 30 30 40 12 5 5 | tr '\n' ' ')
    expected="0 78 205 205 205 0 0 0 0 0 0 0 "
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    expect_written "$out/shaded.txt" "24x24 0,0"
    ;;
  textures)
    # A picture texture loads beside the application and its clone answers
    # for it; a missing picture leaves its texture empty, with the error on
    # standard error, and the run goes on.
    cp "$fixtures"/../../data/image_objects/halves.png "$out/"
    run 0 "$(own textures.yobj)"
    expect_written said.txt 'said:String="1 1 1";'
    expect_text 'TextureImage "gone": the picture "missing.png" is missing or cannot be read'
    ;;
  world_plane)
    # The lit square in the middle of the window, the world's background
    # around it. Under X the world draws in a child window of its own with
    # its own visual, so the points are read off the screen.
    points="128 128 90 90 170 170 5 5 60 60"
    expected="214 214 214 214 214 214 214 214 214 0 0 128 0 0 128 "
    if [ "$mode" = x11 ]; then
      start_player world_plane.yobj
      read -r wx wy _ < <(shown world)
      on_screen() { set -- $points; while [ $# -ge 2 ]; do echo $((wx + $1)) $((wy + $2)); shift 2; done; }
      for _ in $(seq 100); do
        seen=$(probe screen $(on_screen) | tr '\n' ' ')
        [ "$seen" = "$expected" ] && break
        sleep 0.1
      done
      [ "$seen" = "$expected" ] || fail "the screen showed $seen"
      input close world
      finish 0
    else
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$(own world_plane.yobj)"
      seen=$(shot_colours "$out/world.ppm" $points | tr '\n' ' ')
      [ "$seen" = "$expected" ] || fail "the window showed $seen"
    fi
    ;;
  world_grows)
    # Both squares show the picture's blue half on their left and its yellow
    # half on their right before the window grows and after it has doubled
    # (the worlds with it). Points: the large square's halves, then the
    # small one's, in the window of 192 x 144 and in that of 384 x 288.
    cp "$fixtures"/../../data/image_objects/halves.png "$out/"
    small="60 72 84 72 160 24 176 24"
    large="118 144 170 144 318 48 354 48"
    halves="blue yellow blue yellow "
    # A square without its picture shows the light's grey.
    hues() {
      awk '{ d = $3 - $1; printf "%s ", ($1 + $2 + $3 < 120) ? "dark" : (d > 60) ? "blue" : (d < -60) ? "yellow" : "grey" }'
    }
    if [ "$mode" = x11 ]; then
      start_player world_grows.yobj
      read -r wx wy _ < <(shown growing)
      on_screen() { set -- $1; while [ $# -ge 2 ]; do echo $((wx + $1)) $((wy + $2)); shift 2; done; }
      wait_hues() {
        for _ in $(seq 100); do
          read -r wx wy ww wh < <(shown growing)
          seen=$(probe screen $(on_screen "$2") | hues)
          [ "$ww $wh $seen" = "$1 $halves" ] && return 0
          sleep 0.1
        done
        fail "the window of $ww x $wh showed $seen, not $halves at $1"
      }
      wait_hues "192 144" "$small"
      wait_hues "384 288" "$large"
      input key growing q
      finish 0
    else
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=6000 run 124 "$(own world_grows.yobj)"
      [ "$(head -n 2 "$out/growing.ppm" | tail -n 1)" = "384 288" ] || fail "the window did not grow"
      seen=$(shot_colours "$out/growing.ppm" $large | hues)
      [ "$seen" = "$halves" ] || fail "the grown window showed $seen"
    fi
    ;;
  world_in_frame)
    # A world in a frame shows its new background once it asks to be drawn
    # again: red, not the blue of its first frame, at its middle and near its
    # corners; the frame's grey stays beside it.
    points="80 60 25 15 135 105 10 60"
    expected="255 0 0 255 0 0 255 0 0 200 200 200 "
    if [ "$mode" = x11 ]; then
      start_player_until world_in_frame.yobj redrawn.txt "the world never asked to be drawn again"
      read -r wx wy _ < <(shown framed)
      on_screen() { set -- $1; while [ $# -ge 2 ]; do echo $((wx + $1)) $((wy + $2)); shift 2; done; }
      for _ in $(seq 50); do
        seen=$(probe screen $(on_screen "$points") | tr '\n' ' ')
        [ "$seen" = "$expected" ] && break
        sleep 0.1
      done
      input key framed q
      finish 0
    else
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2500 run 124 "$(own world_in_frame.yobj)"
      expect_written "$out/redrawn.txt" "asked"
      seen=$(shot_colours "$out/framed.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  texture_merge)
    # The square (80 pixels for the texture's 32) shows the picture's blue
    # half on its left and the yellow half on its right. Merging the picture
    # at (16, 16), y from the top, turns the lower right quarter blue; a
    # Revert of that quarter's upper half brings the yellow back there, one
    # of all below row 24 (sides of the largest Int, clipped) in the rest,
    # and after a second merge a Revert of all everywhere. Points: the left
    # half, then the right half's texture rows 8, 20 and 28.
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    cp "$fixtures"/../../data/image_objects/halves.png "$out/"
    start_player texture_merge.yobj
    read -r wx wy _ < <(shown merge)
    hues() {
      probe screen $((wx + 110)) $((wy + 128)) $((wx + 150)) $((wy + 110)) $((wx + 150)) $((wy + 140)) \
        $((wx + 150)) $((wy + 160)) | awk '{ printf "%s ", ($3 > $1) ? "blue" : "yellow" }'
    }
    wait_hues() {
      for _ in $(seq 100); do
        seen=$(hues)
        [ "$seen" = "$1" ] && return 0
        sleep 0.1
      done
      fail "the square showed $seen, not $1"
    }
    wait_hues "blue yellow yellow yellow "
    input key merge m
    wait_hues "blue yellow blue blue "
    input key merge p
    wait_hues "blue yellow yellow blue "
    input key merge b
    wait_hues "blue yellow yellow yellow "
    input key merge m
    wait_hues "blue yellow blue blue "
    input key merge r
    wait_hues "blue yellow yellow yellow "
    input key merge q
    finish 0
    ;;
  world_drag_out)
    # A world in its own window at (200, 60), narrower than the window around
    # it: a drag to the right that ends beyond the world's right edge turns
    # the walker right without climbing, and the world's press and release
    # handlers run once each. A drag that starts where a caption lies under
    # the world's window steers the same way.
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    start_player world_drag_out.yobj
    wait_colour drag 275 70 "90 140 220" >/dev/null
    probe children drag | grep -qx "200 60 150 100" || fail "the world's window is not at (200, 60): $(probe children drag)"
    # seen <name>: the value the application last wrote for it.
    seen() { sed -n "s/^[[:space:]]*$1:[A-Za-z]*=\(.*\);/\1/p" dragged.txt 2>/dev/null; }
    # steered <releases>: waits for that many releases, then checks the turn.
    steered() {
      for _ in $(seq 50); do
        [ "$(seen releases)" = "$1" ] && [ "$(seen turn)" != 0 ] && break
        sleep 0.1
      done
      awk -v turn="$(seen turn)" -v climb="$(seen climb)" 'BEGIN { exit !(turn > 0 && climb == 0) }' ||
        fail "the drag steered wrong: $(cat dragged.txt)"
    }
    input drag drag 220 80 380 80
    steered 1
    [ "$(seen presses) $(seen releases)" = "1 1" ] || fail "the world's handlers ran wrong: $(cat dragged.txt)"
    input drag drag 220 150 320 150
    steered 2
    input close drag
    finish 0
    ;;
  walk_keys)
    # A standing walker before a ball, the window clicked for the keyboard:
    # a tap of Up drives it forward, so the ball's top sinks out of the
    # point that showed it and the sky shows there.
    sky="90 140 220"
    start_player walk_keys.yobj
    wait_colour walk 160 60 "$sky" >/dev/null
    top=$(probe window walk 110 125 | sed -n 2p)
    [ "$top" != "$sky" ] || fail "the ball does not show at (110, 125)"
    input click walk 160 200
    sleep 0.5
    [ "$(probe window walk 110 125 | sed -n 2p)" = "$top" ] || fail "the walker moved before any key"
    input key walk Up
    wait_colour walk 110 125 "$sky" >/dev/null
    input close walk
    finish 0
    ;;
  thumb_drag_out)
    # The user drags the picture's cell out of the browser onto the desktop:
    # a window of the cell's size showing it stays there, where it was
    # dropped; its close button closes it. Dragged out again and then onto
    # the empty browser below, it closes and the picture is copied there.
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    mkdir -p "$out/from" "$out/to"
    cp "$fixtures"/../../data/image_objects/halves.png "$out/from/"
    start_player thumb_drag_out.yobj
    read -r wx wy ww _ < <(shown sorting)
    input drag sorting 200 44 700 400
    read -r dx dy dw dh < <(shown halves.png)
    [ "$dx" -gt $((wx + ww)) ] || fail "the dropped item's window stands at $dx, inside the application's"
    [ "$dw" -gt 0 ] && [ "$dh" -gt 0 ] || fail "the dropped item's window is $dw x $dh"
    input click halves.png $((dw - 4)) 4
    input gone halves.png
    [ ! -e "$out/to/halves.png" ] || fail "the picture reached \"to\" before it was dropped there"
    input drag sorting 200 44 700 400
    read -r dx dy dw dh < <(shown halves.png)
    input drag halves.png $((dw / 2)) $((dh / 2)) $((wx + 320 - dx)) $((wy + 300 - dy))
    input gone halves.png
    for _ in $(seq 50); do [ -e "$out/to/halves.png" ] && break; sleep 0.1; done
    cmp -s "$out/from/halves.png" "$out/to/halves.png" || fail "the picture dropped on \"to\" did not arrive there"
    input close sorting
    finish 0
    ;;
  thumb_browser_parts)
    # An image browser of 700 by 500 points draws its parts where they
    # belong: the tree's first entry shows its name, "RecentVisit", not a
    # path; the buttons "Okay" and "Cancel" stand in the bar at the bottom;
    # the info line below the cells is empty.
    mkdir -p "$out/pics"
    cp "$fixtures"/../../data/image_objects/{halves.png,solid.jpg} "$out/pics/"
    cp "$fixtures/thumb_browser_parts.yobj" "$out/"
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$out/thumb_browser_parts.yobj"
    shot="$out/browsing.ppm"
    [ "$(hue_count "$shot" 60 100 120 134 dark)" -gt 0 ] || fail "the tree's first entry shows no name"
    [ "$(hue_count "$shot" 40 80 474 496 dark)" -gt 0 ] || fail "no \"Okay\" button at the bottom"
    [ "$(hue_count "$shot" 280 340 474 496 dark)" -gt 0 ] || fail "no \"Cancel\" button at the bottom"
    [ "$(hue_count "$shot" 0 699 450 470 dark)" -eq 0 ] || fail "the info line shows a text"
    ;;
  thumb_pictures)
    # A thumbnail frame and an image browser on one folder each draw the
    # folder's three pictures in their cells: the halves' blue half, the
    # solid red, the red of the GIF.
    mkdir -p "$out/pics"
    cp "$fixtures"/../../data/image_objects/{halves.png,solid.jpg,three_frames.gif} "$out/pics/"
    cp "$fixtures/thumb_pictures.yobj" "$out/"
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$out/thumb_pictures.yobj"
    expected="0 128 255 199 60 29 255 0 0 "
    frame=$(shot_colours "$out/pictures.ppm" 40 44 130 44 220 44 | tr '\n' ' ')
    [ "$frame" = "$expected" ] || fail "the frame's cells showed $frame"
    browser=$(shot_colours "$out/pictures.ppm" 200 194 292 194 380 194 | tr '\n' ' ')
    [ "$browser" = "$expected" ] || fail "the browser's cells showed $browser"
    ;;
  world_carved)
    # Where the ball would stand out beyond the box the world's background
    # shows; the box and the hollow the ball leaves are lit.
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$(own world_carved.yobj)"
    seen=$(shot_colours "$out/world.ppm" 5 5 150 70 | tr '\n' ' ')
    [ "$seen" = "0 0 128 0 0 128 " ] || fail "the background showed $seen"
    for point in "128 128" "140 100" "150 150"; do
      [ "$(shot_colours "$out/world.ppm" $point)" != "0 0 128" ] || fail "the box does not show at $point"
    done
    ;;
  world_plant)
    # The forked plant's green top leaf and its brown trunk, the bare plant's
    # red stem cut at half its age, and the background above that cut, where
    # the full stem would reach, and in the corner.
    points="65 22 65 180 204 172 204 140 5 5"
    expected="10 210 10 123 74 38 255 10 10 230 230 255 230 230 255 "
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$(own world_plant.yobj)"
    seen=$(shot_colours "$out/world.ppm" $points | tr '\n' ' ')
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  world_pool)
    # Beside the ruffle's middle the ruffled pool is darker than the still
    # one at the same place; far from it both show alike, and the world's
    # background shows below them.
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$(own world_pool.yobj)"
    read -r ruffled _ _ < <(shot_colours "$out/world.ppm" 240 25)
    read -r still _ _ < <(shot_colours "$out/world.ppm" 127 25)
    [ $((still - ruffled)) -gt 20 ] || fail "beside the ruffle $ruffled against $still in the still pool"
    read -r far_ruffled _ _ < <(shot_colours "$out/world.ppm" 200 40)
    read -r far_still _ _ < <(shot_colours "$out/world.ppm" 87 40)
    [ $((far_ruffled - far_still)) -le 3 ] && [ $((far_still - far_ruffled)) -le 3 ] ||
      fail "far from the ruffle $far_ruffled against $far_still"
    [ "$(shot_colours "$out/world.ppm" 5 120)" = "0 0 128" ] || fail "no background below the pools"
    ;;
  world_quits)
    # An empty world with the default style in the application's own
    # window, drawn in an accelerated client window of its own under X:
    # every way of ending it ends the player cleanly (its client window,
    # rendering context and surface go before the display): "q" and a click
    # call Quit(), the close box quits, its own schedule calls Quit(), and
    # the time limit ends it. Headless, the schedule's Quit() and the time
    # limit. glibc checks the heap on the way (ASan does in its build).
    cp "$fixtures/world_quits.yobj" "$fixtures/world_quits_itself.yobj" "$out/"
    # grep reads all of ldd's lines: with -q it could stop at the first match
    # and leave ldd to a broken pipe, which pipefail takes for no match.
    if ! ldd "$wym" 2>/dev/null | grep libasan >/dev/null && [ -n "$(ldconfig -p 2>/dev/null | grep libc_malloc_debug.so.0)" ]; then
      export LD_PRELOAD=libc_malloc_debug.so.0 GLIBC_TUNABLES=glibc.malloc.check=3
    fi
    # clean_end: nothing of the window system outlived the display, and the
    # heap was not found broken.
    clean_end() {
      ! grep -qE "outlived their X display|double free|corrupted|free\(\)|malloc\(\)" "$out/stderr.txt" ||
        fail "ending by $1 was not clean"
    }
    if [ "$mode" = x11 ]; then
      [ -x "${WYM_X11_PROBE:-}" ] || { echo "no x11_probe: skipped"; exit 77; }
      for how in key click close; do
        WYM_TIMEOUT_MS=180000 start "$out/world_quits.yobj"
        read -r _ _ _ _ < <(shown world_quits)
        # The world's client window covers the window and shows its
        # background: the frames are drawn.
        wait_colour world_quits 100 80 "0 0 128" >/dev/null
        probe children world_quits | grep -qx "0 0 200 160" || fail "no client window: $(probe children world_quits)"
        case $how in
          key) input key world_quits q ;;
          click) input click world_quits 100 80 ;;
          close) input close world_quits ;;
        esac
        finish 0
        clean_end "$how"
      done
    fi
    run 0 "$out/world_quits_itself.yobj"
    clean_end "Quit() from a schedule"
    WYM_TIMEOUT_MS=1500 run 124 "$out/world_quits.yobj"
    clean_end "the time limit"
    unset LD_PRELOAD GLIBC_TUNABLES
    ;;
  world_fixtures_quit)
    # Every 3D fixture under X, ended by Quit(): by "q" once its window
    # shows and has drawn for a while, or by its own script. Each ends with
    # status 0 and nothing of the window system outlives the display.
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    [ -x "${WYM_X11_PROBE:-}" ] || { echo "no x11_probe: skipped"; exit 77; }
    cp "$fixtures"/*.yobj "$fixtures"/*.ycls "$out/"
    cp "$fixtures"/../../data/image_objects/halves.png "$out/"
    for name in world_carved world_chart world_decal world_extrusion world_picture_cracks world_plane world_plant \
      world_pool world_transition walk_ground_drawn walk_keys world_drag_out world_see_through world_group_modified; do
      title=$(sed -n 's/.*OpenWindow("\([^"]*\)").*/\1/p' "$out/$name.yobj" | head -n 1)
      WYM_TIMEOUT_MS=180000 start "$out/$name.yobj"
      read -r _ _ _ _ < <(shown "$title")
      sleep 1
      input key "$title" q
      finish 0
      ! grep -qE "outlived their X display|double free|corrupted" "$out/stderr.txt" || fail "$name did not end cleanly"
    done
    # These end themselves by Quit().
    for name in world_text walk_ground world_colour_matrix textures; do
      WYM_TIMEOUT_MS=180000 run 0 "$out/$name.yobj"
      ! grep -qE "outlived their X display|double free|corrupted" "$out/stderr.txt" || fail "$name did not end cleanly"
    done
    ;;
  world_see_through)
    # A world without a client window whose background has alpha 0 clears
    # only its depth buffer: the window's red stays visible around the lit
    # square in its middle.
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$(own world_see_through.yobj)"
    seen=$(shot_colours "$out/world.ppm" 5 5 250 250 128 128 | tr '\n' ' ')
    [ "$seen" = "200 40 40 200 40 40 214 214 214 " ] || fail "the window showed $seen"
    ;;
  world_colour_matrix)
    # A colour grid of RGBA elements loads; the shape written back keeps
    # them in the writer's form, and that text loads again.
    run 0 "$(own world_colour_matrix.yobj)"
    ! grep -q TypeMismatch "$out/stderr.txt" || fail "the colour grid was refused"
    expect_written body.txt '(40,200,90,255),'
    expect_written body.txt '(1,2,3,4),'
    expect_written body.txt '(5,6,7,8),'
    # The grid as written, in a shape of a new application.
    {
      printf '//by ULM3.00\nobject Again : Composite\n{\n  object world : World3D\n  {\n'
      printf '    style = (KeepRatio);\n    object body : Shape3D\n    {\n'
      sed -n '/colors=/,/);/p' body.txt
      printf '    };\n  };\n  enter { world.body.SaveToClass("body", "again.txt"); Quit(); }\n};\n'
    } > again.yobj
    run 0 "$out/again.yobj"
    ! grep -q "error at" "$out/stderr.txt" || fail "the written grid did not load again"
    expect_written again.txt '(40,200,90,255),'
    expect_written again.txt '(1,2,3,4),'
    ;;
  world_group_modified)
    # Both sources of an in-between lie inside its node: both get Hidden,
    # and only the in-between shows, in the middle.
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$(own world_group_modified.yobj)"
    expect_written left.txt 'draw_style=(Hidden);'
    expect_written right.txt 'draw_style=(Hidden);'
    seen=$(shot_colours "$out/world.ppm" 128 64 224 64 32 64 | tr '\n' ' ')
    [ "$seen" = "128 128 128 0 0 128 0 0 128 " ] || fail "the window showed $seen"
    ;;
  world_decal)
    # The picture's two halves side by side in the middle of the lit square,
    # the square's grey around them; the sticker without picture is logged
    # and shows nothing.
    cp "$fixtures"/../../data/image_objects/halves.png "$out/"
    points="116 128 140 128 90 90 170 170 5 5"
    expected="0 128 255 255 255 0 214 214 214 214 214 214 0 0 128 "
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$(own world_decal.yobj)"
    seen=$(shot_colours "$out/world.ppm" $points | tr '\n' ' ')
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    expect_text 'DecalImage "gone": the picture is missing or cannot be read'
    ;;
  world_picture_cracks)
    # The picture's blue and yellow halves on the middle row, the world's
    # navy around them.
    cp "$fixtures"/../../data/image_objects/halves.png "$out/"
    points="60 128 90 128 166 128 20 20 128 40"
    expected="0 128 255 0 128 255 255 255 0 0 0 128 0 0 128 "
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$(own world_picture_cracks.yobj)"
    seen=$(shot_colours "$out/world.ppm" $points | tr '\n' ' ')
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  image_filters)
    # A vignette and a half turn of the hue on the picture's halves: near
    # the centre the colours are only turned, (0, 128, 255) to
    # (255, 127, 0) and (255, 255, 0) to blue; from halfway out the vignette
    # darkens them first, the corners by half (v = 127.5 of 255), the right
    # edge's middle by 106 of 255.
    cp "$fixtures"/../../data/image_objects/* "$out/"
    cp "$fixtures/image_filters.yobj" "$out/"
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/image_filters.yobj"
    seen=$(shot_colours "$out/filtered.ppm" 18 22 26 22 10 10 10 33 33 22 5 5 | tr '\n' ' ')
    expected="255 127 0 0 0 255 127 63 0 127 63 0 0 0 147 0 0 0 "
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  image_input)
    # An image input shows its picture fitted into its box on its grey
    # face; under X a click lets "OnOpenBrowser" choose another picture.
    cp "$fixtures"/../../data/image_objects/* "$out/"
    points="30 30 55 30 14 30 30 59"
    if [ "$mode" = x11 ]; then
      # The enter block's file dialogue is answered by the test hook.
      WYM_DIALOG_ANSWER=0 start_player image_input.yobj
      wait_colour pictures 30 30 "0 128 255" >/dev/null
      seen=$(shown pictures $points | tail -n +2 | tr '\n' ' ')
      expected="0 128 255 255 255 0 192 192 192 0 0 0 "
      [ "$seen" = "$expected" ] || fail "the window shows $seen"
      input click pictures 40 30
      finish 0
      expect_written "$out/chosen.txt" "solid.jpg"
    else
      cp "$fixtures/image_input.yobj" "$out/"
      WYM_DIALOG_ANSWER=0 WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/image_input.yobj"
      seen=$(shot_colours "$out/pictures.ppm" $points | tr '\n' ' ')
      expected="0 128 255 255 255 0 192 192 192 0 0 0 "
      [ "$seen" = "$expected" ] || fail "the window showed $seen"
      grep -q "^Open Photos: .*/solid.jpg$" "$out/stderr.txt" || fail "the file dialogue was not asked as expected"
      expect_written "$out/shown.txt" "halves.png halves.png $out/solid.jpg"
    fi
    expect_written "$out/shown.txt" "halves.png halves.png"
    ;;
  vector_graph)
    # The graph's shapes fill their outlines at the graph size: the one
    # keeping no ratio across 100 x 50 pixels, the other across 50 x 50.
    # The half-transparent one lets the black through; the rainbow runs
    # from red through purple to blue smoothly.
    points="31 21 69 49 29 19 71 51 52 22 59 29 61 31 95 25 11 11 24 24 26 26 2 70 60 70 117 70"
    expected="40 200 90 40 200 90 0 0 0 0 0 0 220 30 30 220 30 30 40 200 90 0 0 0 100 50 25 100 50 25 0 0 0 "
    expected="$expected""249 0 6 126 0 129 5 0 250 "
    if [ "$mode" = x11 ]; then
      start_player vector_graph.yobj
      wait_colour sketch 31 21 "40 200 90" >/dev/null
      seen=$(shown sketch $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/vector_graph.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/vector_graph.yobj"
      seen=$(shot_colours "$out/sketch.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  arrow_heads)
    # A path with a built-in head at each end: the start head reaches
    # beyond the start, the end head is an open circle beyond the end.
    points="100 50 177 50 174 50 16 50 10 50"
    expected="200 0 0 200 0 0 255 255 255 200 0 0 255 255 255 "
    if [ "$mode" = x11 ]; then
      start_player arrow_heads.yobj
      wait_colour heads 100 50 "200 0 0" >/dev/null
      seen=$(shown heads $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/arrow_heads.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/arrow_heads.yobj"
      seen=$(shot_colours "$out/heads.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  vector_fills)
    # Samples of each fill and stroke: the rainbows' ends and middles, the
    # mesh's corners, a tile's dot and the gap beside it, an arrow of the
    # bent ink and the black beside its tip, a copy of the repeated ink and
    # the gap between two copies.
    points="7 35 35 35 63 35 128 36 72 35 165 35 137 7 6 71 63 71 6 128 71 71 77 77 10 150 60 137 14 185 18 185"
    expected="231 24 0 0 247 8 0 12 243 249 5 0 0 255 0 248 248 255 0 0 255 249 6 6 4 6 251 249 251 6 "
    expected="$expected""240 240 40 0 0 0 90 160 255 0 0 0 250 120 40 0 0 0 "
    if [ "$mode" = x11 ]; then
      start_player vector_fills.yobj
      wait_colour sketch 71 71 "240 240 40" >/dev/null
      seen=$(shown sketch $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/vector_fills.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/vector_fills.yobj"
      seen=$(shot_colours "$out/sketch.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  vector_pictures)
    # A mesh shows both halves of its picture, a shape given as a fill shows
    # its red quarter and black beside it, and the ribbon of the picture
    # along the line starts with a blue and a yellow half tile, with black
    # above and below the pen; the frame drawn along the last line shows
    # its green half on the line's left half and nothing on its right.
    cp "$fixtures"/../../data/image_objects/halves.png "$out/"
    points="15 35 55 35 145 15 185 55 8 85 17 85 100 72 100 98 50 120 150 120"
    expected="0 128 255 255 255 0 230 30 30 0 0 0 0 128 255 255 255 0 0 0 0 0 0 0 40 200 60 0 0 0 "
    if [ "$mode" = x11 ]; then
      start_player vector_pictures.yobj
      wait_colour pictures 145 15 "230 30 30" >/dev/null
      seen=$(shown pictures $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/vector_pictures.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/vector_pictures.yobj"
      seen=$(shot_colours "$out/pictures.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  vector_pens)
    # Every pen road draws its line: the path pen, the dashes and gaps of
    # the dashed pen, the antialiased pen with its half-covered end, the
    # half-transparent thin pen, the 12 rows of the half-transparent thick
    # stroke and the calligraphic pen. The orange bar has left its start
    # for its end, and it had not arrived there yet when the quicker
    # animation stopped: its steps keep their 400 ms.
    points="40 10 13 30 21 30 29 30 100 50 10 50 100 70 40 105 40 116 40 104 40 117 150 90 87 130 207 130"
    expected="255 255 255 255 255 0 0 0 0 255 255 0 255 0 0 128 0 0 0 0 128 0 128 0 0 128 0 0 0 0 0 0 0 "
    expected="$expected""255 0 255 0 0 0 255 128 0 "
    if [ "$mode" = x11 ]; then
      start_player vector_pens.yobj
      wait_colour pens 207 130 "255 128 0" >/dev/null
      seen=$(shown pens $points | tail -n +2 | tr '\n' ' ')
      for _ in $(seq 100); do [ -f "$out/pens.txt" ] && break; sleep 0.1; done
    else
      cp "$fixtures/vector_pens.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=5000 run 124 "$out/vector_pens.yobj"
      seen=$(shot_colours "$out/pens.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    expect_written "$out/pens.txt" "early:Bool=False"
    expect_written "$out/pens.txt" "arrived:Bool=True"
    ;;
  vector_pens_redrawn)
    # Pens that OpenGL draws, drawn again as the bar's steps erase what lies
    # under it: the window stays black around them (top left, bottom right,
    # under the broad stroke), the blue pen keeps its half blue left of the
    # bar's way and where the bar went by, the bar covers it at its end, and
    # the broad stroke keeps its half green left of the bar's way and where
    # the bar went by.
    points="5 5 230 150 60 130 20 70 100 70 144 70 20 110 48 110"
    expected="0 0 0 0 0 0 0 0 0 0 0 128 0 0 128 255 128 0 0 128 0 0 128 0 "
    if [ "$mode" = x11 ]; then
      start_player_until vector_pens_redrawn.yobj redrawn.txt "the bar's animation never stopped"
      wait_colour redrawn 144 70 "255 128 0" >/dev/null
      seen=$(shown redrawn $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/vector_pens_redrawn.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$out/vector_pens_redrawn.yobj"
      seen=$(shot_colours "$out/redrawn.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    expect_written "$out/redrawn.txt" "arrived:Bool=True"
    ;;
  vector_colours)
    # The colour methods reach vector shapes: the left square shows its new
    # red once its graph is redrawn, the middle one its blue and the right
    # one its half transparency at once.
    points="40 30 90 30 148 30"
    expected="220 30 30 30 60 230 100 100 100 "
    if [ "$mode" = x11 ]; then
      start_player vector_colours.yobj
      wait_colour colours 90 30 "30 60 230" >/dev/null
      seen=$(shown colours $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/vector_colours.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/vector_colours.yobj"
      seen=$(shot_colours "$out/colours.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  vector_natives)
    # Hits, moves and sizes in pixels or inches as the script wrote them;
    # three points along the triangle, then null for none.
    run 0 "$(own vector_natives.yobj)"
    for line in hit_in_pixels:Bool=True hit_in_inches:Bool=True hit_beside:Bool=False child_found:Bool=True \
      moved:Bool=True grown:Bool=True "three:XYScaleStream=((0.2,0.2)," "line:XYScaleStream=null;"; do
      expect_written "$out/natives.txt" "$line"
    done
    ;;
  scale_curved_thumb)
    # The bent thumb's edges lie along the arch (its top, its left flank)
    # and not on the straight line between its feet.
    cp "$fixtures/scale_curved_thumb.yobj" "$out/"
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/scale_curved_thumb.yobj"
    top=$(hue_count "$out/bent.ppm" 95 105 10 40 dark)
    flank=$(hue_count "$out/bent.ppm" 40 60 45 85 dark)
    chord=$(hue_count "$out/bent.ppm" 70 130 90 102 dark)
    [ "$top" -gt 4 ] && [ "$flank" -gt 4 ] && [ "$chord" -eq 0 ] ||
      fail "dark points: top $top, flank $flank, chord $chord"
    ;;
  vector_modified)
    # The modified square shows moved by its modifier and not at its
    # source's place; the tween's in-between lies halfway between its two
    # shapes, with black between them.
    points="65 15 15 15 5 37 45 37 85 37 25 37 65 40"
    expected="220 30 30 0 0 0 30 60 230 30 60 230 30 60 230 0 0 0 0 0 0 "
    if [ "$mode" = x11 ]; then
      start_player vector_modified.yobj
      wait_colour sketch 65 15 "220 30 30" >/dev/null
      seen=$(shown sketch $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/vector_modified.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/vector_modified.yobj"
      seen=$(shot_colours "$out/sketch.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  vector_modified_source)
    # The script moves the modified object's source outline down after the
    # first drawing: the modified square shows at the new place, not at
    # the old one.
    points="65 37 65 15"
    expected="220 30 30 0 0 0 "
    if [ "$mode" = x11 ]; then
      start_player vector_modified_source.yobj
      wait_colour sketch 65 37 "220 30 30" >/dev/null
      seen=$(shown sketch $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/vector_modified_source.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/vector_modified_source.yobj"
      seen=$(shot_colours "$out/sketch.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  primitive_kinds)
    # A fully round rectangle is an ellipse with black corners; a star is
    # red at its right tip and black in its left notch; a mesh shows its
    # middle grid line and black cells; cross corners make a plus sign.
    points="30 30 11 11 95 30 66 30 130 20 120 20 180 30 163 13 162 30"
    expected="40 200 90 0 0 0 220 30 30 0 0 0 255 255 255 0 0 0 30 60 230 0 0 0 30 60 230 "
    if [ "$mode" = x11 ]; then
      start_player primitive_kinds.yobj
      wait_colour sketch 30 30 "40 200 90" >/dev/null
      seen=$(shown sketch $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/primitive_kinds.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/primitive_kinds.yobj"
      seen=$(shot_colours "$out/sketch.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  outline_primitives)
    # A circle fills its graph's centre and leaves the corners black; the
    # in-between of two circles lies in the middle, where neither key was;
    # a contour without displacement is its base square.
    points="40 40 12 12 67 67 105 40 80 40 130 40 20 85 11 76 28 93"
    expected="40 200 90 0 0 0 0 0 0 220 30 30 0 0 0 0 0 0 30 60 230 0 0 0 0 0 0 "
    if [ "$mode" = x11 ]; then
      start_player outline_primitives.yobj
      wait_colour sketch 40 40 "40 200 90" >/dev/null
      seen=$(shown sketch $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/outline_primitives.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/outline_primitives.yobj"
      seen=$(shot_colours "$out/sketch.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  outline_booleans)
    # A square less its middle is a green frame, black inside; the overlap
    # of two squares is a red band in the middle third of its graph.
    points="15 15 40 40 65 40 105 40 80 40 130 40"
    expected="40 200 90 0 0 0 40 200 90 220 30 30 0 0 0 0 0 0 "
    if [ "$mode" = x11 ]; then
      start_player outline_booleans.yobj
      wait_colour carve 15 15 "40 200 90" >/dev/null
      seen=$(shown carve $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/outline_booleans.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/outline_booleans.yobj"
      seen=$(shot_colours "$out/carve.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  shape_geometry)
    # The turned bar stands upright, the resized square is 20 x 30 pixels
    # and the mirrored wedge points left; where the bar lay before the turn
    # the window is black, and a press there does not reach the bar while a
    # press on it does.
    points="50 15 50 85 15 50 85 50 20 30 20 40 30 10 185 50 115 50"
    expected="40 200 90 40 200 90 0 0 0 0 0 0 220 30 30 0 0 0 0 0 0 30 60 230 0 0 0 "
    if [ "$mode" = x11 ]; then
      start_player shape_geometry.yobj
      wait_colour shapes 50 15 "40 200 90" >/dev/null
      seen=$(shown shapes $points | tail -n +2 | tr '\n' ' ')
      [ "$seen" = "$expected" ] || fail "the window shows $seen"
      input click shapes 15 50
      input click shapes 50 20
      finish 0
      expect_written pressed.txt 'bar_presses:Int=1;'
    else
      cp "$fixtures/shape_geometry.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/shape_geometry.yobj"
      seen=$(shot_colours "$out/shapes.ppm" $points | tr '\n' ' ')
      [ "$seen" = "$expected" ] || fail "the window showed $seen"
    fi
    ;;
  frame_wrap)
    # The row frame lays its pictures out as the application loads: no
    # script asks for it. Red and blue by turns, three in the first row and
    # two in the second; the rest of the window stays black.
    cp "$fixtures"/../../data/frame_wrap/* "$out/"
    if [ "$mode" = x11 ]; then
      start_player frame_wrap.yobj
      wait_colour album 80 0 "0 0 255" >/dev/null
      seen=$(shown album 79 0 80 0 159 79 160 0 239 79 240 0 0 80 79 159 80 80 159 159 160 80 | tail -n +2 | tr '\n' ' ')
      expected="255 0 0 0 0 255 0 0 255 255 0 0 255 0 0 0 0 0 0 0 255 0 0 255 255 0 0 255 0 0 0 0 0 "
      [ "$seen" = "$expected" ] || fail "the window shows $seen"
    else
      cp "$fixtures/frame_wrap.yobj" "$out/"
      WYM_TIMEOUT_MS=2000 run 124 "$out/frame_wrap.yobj"
    fi
    expect_written "$out/shown.txt" "b 80 pixel,0 pixel d 0 pixel,80 pixel e 80 pixel,80 pixel"
    ;;
  scrolling_ticker)
    # A looping scrolling window keeps moving within its strip; one without
    # looping stops at the strip's end. Shown, the top row holds red and
    # blue 50 pixels apart wherever the strip has moved to, and the row
    # below, stopped, shows the window's green.
    if [ "$mode" = x11 ]; then
      start_player scrolling_ticker.yobj
      for _ in $(seq 300); do [ -f "$out/ticker.txt" ] && break; sleep 0.1; done
      # Read again while a redraw was caught half done.
      for _ in $(seq 50); do
        seen=$(shown ticker 5 30 55 30 5 90 | tail -n +2 | tr '\n' ' ')
        case "$seen" in "255 0 0 0 0 255 0 128 0 " | "0 0 255 255 0 0 0 128 0 ") break ;; esac
        sleep 0.1
      done
      case "$seen" in
        "255 0 0 0 0 255 0 128 0 " | "0 0 255 255 0 0 0 128 0 ") ;;
        *) fail "the window shows $seen" ;;
      esac
    else
      cp "$fixtures/scrolling_ticker.yobj" "$out/"
      WYM_TIMEOUT_MS=3000 run 124 "$out/scrolling_ticker.yobj"
    fi
    expect_written "$out/ticker.txt" "looping:Bool=True"
    expect_written "$out/ticker.txt" "stopped:Bool=True"
    ;;
  keyframe_frame)
    # A keyframe animation moves a frame across the window and, when its
    # last section ends, the application writes what it saw and quits; the
    # animations of a label and a button in an animated group have stopped
    # by then and moved them.
    if [ "$mode" = x11 ]; then
      start_player keyframe_frame.yobj
      for _ in $(seq 300); do [ -f "$out/keyframe.txt" ] && break; sleep 0.1; done
      wait $player
    else
      cp "$fixtures/keyframe_frame.yobj" "$out/"
      WYM_TIMEOUT_MS=10000 run 0 "$out/keyframe_frame.yobj"
    fi
    expect_written "$out/keyframe.txt" 'ends:String="s-"'
    expect_written "$out/keyframe.txt" "halfway:Bool=True"
    expect_written "$out/keyframe.txt" "arrived:Bool=True"
    expect_written "$out/keyframe.txt" "running:Bool=False"
    expect_written "$out/keyframe.txt" "troupe_stopped:Bool=True"
    expect_written "$out/keyframe.txt" "label_moved:Bool=True"
    expect_written "$out/keyframe.txt" "button_moved:Bool=True"
    ;;
  motion_path)
    # A motion animation carries a frame along a track; when its life is
    # over the frame writes where it stands and quits.
    if [ "$mode" = x11 ]; then
      start_player motion_path.yobj
      for _ in $(seq 300); do [ -f "$out/motion.txt" ] && break; sleep 0.1; done
      wait $player
    else
      cp "$fixtures/motion_path.yobj" "$out/"
      WYM_TIMEOUT_MS=10000 run 0 "$out/motion_path.yobj"
    fi
    expect_written "$out/motion.txt" "ended:Int=1"
    expect_written "$out/motion.txt" "at_end:Bool=True"
    expect_written "$out/motion.txt" "level:Bool=True"
    ;;
  book_turn)
    # A book turns its page through its own transition in a window: the
    # run stops once, with page 2 shown.
    cp -r "$fixtures/book_turn" "$out/"
    cp "$fixtures/book_turn.yobj" "$out/"
    WYM_TIMEOUT_MS=20000 run 0 "$out/book_turn.yobj"
    expect_written "$out/turned.txt" 'page:Int=2;'
    expect_written "$out/turned.txt" 'stops:Int=1;'
    ;;
  unit_change)
    # The application's unit set by a script is taken by its number inputs;
    # a fixed input keeps the unit it had.
    run 0 "$(own unit_change.yobj)"
    expect_written units.txt 'points:String="72 pt";'
    expect_written units.txt 'millimetres:String="25.4 mm";'
    expect_written units.txt 'kept:String="72 pt";'
    expect_written units.txt 'inches:String="1 inch";'
    ;;
  transition_wipe)
    # A transition brings a red square in with a wipe from the left and
    # stays half way: the square's left half is red, its right half still
    # shows the green window; the square itself was hidden for the run.
    # Beside it a 2D transition shows a blue square half transparent over
    # the green through a triangle over the square's upper left half.
    points="25 50 49 50 50 50 75 50 105 5 140 30 160 60 195 95"
    expected="255 0 0 255 0 0 0 160 0 0 160 0 0 80 127 0 80 127 0 160 0 0 160 0 "
    if [ "$mode" = x11 ]; then
      start_player transition_wipe.yobj
      wait_colour wipe 25 50 "255 0 0" >/dev/null
      wait_colour wipe 105 5 "0 80 127" >/dev/null
      seen=$(shown wipe $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/transition_wipe.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/transition_wipe.yobj"
      seen=$(shot_colours "$out/wipe.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    expect_written "$out/started.txt" "True"
    ;;
  flowing_flock)
    # The flowing groups draw their clones along their tracks and move
    # them: two looks at the row through each differ, and each row holds
    # its squares' colour and the window's green and nothing else.
    start_player flowing_flock.yobj
    for row in "50 255 0 0" "25 0 0 255"; do
      set -- $row
      points=$(for x in $(seq 0 3 297); do printf '%s %s ' "$x" "$1"; done)
      first=$(shown flock $points | tail -n +2 | tr '\n' ' ')
      # The first look may come before the window's first picture. (grep
      # reads to the end: one that stopped at the first black point would
      # break the pipe, which then counts as no black seen.)
      for _ in $(seq 50); do
        echo "$first" | xargs -n 3 echo | grep -x "0 0 0" >/dev/null || break
        sleep 0.1
        first=$(shown flock $points | tail -n +2 | tr '\n' ' ')
      done
      # A look taken while a busy server has not finished a picture
      # shows black: the next one is taken.
      for _ in $(seq 50); do
        sleep 0.1
        now=$(shown flock $points | tail -n +2 | tr '\n' ' ')
        [ "$now" != "$first" ] && ! echo "$now" | xargs -n 3 echo | grep -x "0 0 0" >/dev/null && break
      done
      [ "$now" != "$first" ] || fail "the row at $1 does not move"
      colours=$(echo "$first $now" | xargs -n 3 echo | sort -u | tr '\n' ',')
      expected=$(printf '0 128 0\n%s %s %s\n' "$2" "$3" "$4" | sort -u | tr '\n' ',')
      [ "$colours" = "$expected" ] || fail "the row at $1 shows $colours"
    done
    ;;
  image_copies)
    # A clone keeps the picture of the deleted original; the saved clone
    # names its picture beside it, leaves out the width that is the
    # picture's own and keeps its height.
    cp "$fixtures"/../../data/image_objects/halves.png "$out/"
    run 0 "$(own image_copies.yobj)"
    expect_written "$out/copies.txt" "twin 24x24"
    expect_written "$out/twin.yobj" 'pixmap="halves.png";'
    expect_written "$out/twin.yobj" "height="
    grep -q "width" "$out/twin.yobj" && fail "the saved clone holds its width: $(cat "$out/twin.yobj")"
    ;;
  animated_image)
    # The frames step on the image's own timer; the sequence starting over
    # and going to frame 6 of three each raise "OnSectionEnd".
    cp "$fixtures"/../../data/image_objects/three_frames.gif "$out/"
    run 0 "$(own animated_image.yobj)"
    expect_written "$out/sections.txt" "section ends: 2, width 8"
    ;;
  animators)
    # A modifier group and a flashing animator step on the timer queue
    # headless: the group runs once, the flashing animator ends its second
    # burst switched off.
    run 0 "$(own animators.yobj)"
    expect_written "$out/runs.txt" "bend 1 1, blink 0"
    ;;
  state_machine_signal)
    # A schedule's timed events move a state machine; its transition to
    # green wakes the walkers that wait on a signal, in the order they began
    # to wait, and a walker put back on the list waits for the next green.
    run 0 "$(own state_machine_signal.yobj)"
    expect_written "$out/crossing.txt" \
      " red>green; ann crosses on walk; bob crosses; green>amber; amber>red; red>green; bob crosses; green at last"
    ;;
  state_machine_faults)
    # A machine that starts in no state of its own and one whose actions
    # call Goto for ever: reports that name them, and the run goes on.
    run 1 "$(own state_machine_faults.yobj)"
    expect_written faults.txt "steps 64"
    log="$out/work/work/error.log"
    expect_written "$log" 'init_state "parked" is no state of state machine "lost"'
    expect_written "$log" 'state machine "lost" has no current state'
    expect_written "$log" 'the transitions of state machine "spin" go on at once more than 64 times inside one another'
    ;;
  animated_image_shared)
    # A still image drawn with the same GIF leaves the animation its three
    # frames: the animated image goes on to green and blue while the still
    # one stays red.
    cp "$fixtures"/../../data/image_objects/three_frames.gif "$out/"
    if [ "$mode" = x11 ]; then
      start_player animated_image_shared.yobj
      wait_colour shared 6 14 "255 0 0" >/dev/null
      wait_colour shared 24 14 "0 255 0" >/dev/null
      wait_colour shared 24 14 "0 0 255" >/dev/null
      seen=$(shown shared 6 14 | tail -n 1)
      [ "$seen" = "255 0 0" ] || fail "the still image shows $seen"
    else
      cp "$fixtures/animated_image_shared.yobj" "$out/"
      WYM_TIMEOUT_MS=2000 run 124 "$out/animated_image_shared.yobj"
    fi
    ;;
  window_changes)
    # Green from the first paint (the enter block's colour, never the blue
    # it opened with), red once the schedule changed it.
    start_player window_changes.yobj
    before=$(wait_colour changing 100 50 "0 255 0")
    echo "$before" | grep -qF "0 0 255" && fail "the window showed blue before green"
    wait_colour changing 100 50 "255 0 0" >/dev/null
    ;;
  window_from_children)
    # The edge case of the size taken from the children, in pixels.
    start_player window_from_children.yobj
    place=$(shown sized 0 0 239 49 | head -n 1)
    [ "$place" = "10 20 240 50" ] || fail "the window stands at $place, expected 10 20 240 50"
    ;;
  window_methods)
    # Moved to (96, 48), resized to 288 x 144 and moved by (12, 6) in the
    # enter block, which goes on after them; raised over the window it
    # opened, which the schedule closes later.
    start_player window_methods.yobj
    steps() { grep -qs "done:Int=$1;" $(find "$out" -name steps.txt); }
    place=$(shown methods | head -n 1)
    [ "$place" = "108 54 288 144" ] || fail "the window stands at $place, expected 108 54 288 144"
    for _ in $(seq 300); do steps 1 || steps 2 && break; sleep 0.1; done
    steps 1 || steps 2 || fail "the enter block did not go on after the moves"
    # Where both windows lie the raised one shows, before and after the
    # other one closes.
    [ "$(probe screen 200 120)" = "255 0 0" ] || fail "the raised window is not on top: $(probe screen 200 120)"
    for _ in $(seq 300); do steps 2 && break; sleep 0.1; done
    steps 2 || fail "the schedule did not close the second window"
    sleep 0.5
    probe window cover >/dev/null && fail "the closed window is still shown"
    [ "$(probe screen 300 250)" = "0 0 0" ] || fail "the closed window still shows: $(probe screen 300 250)"
    ;;
  window_sprites)
    # After the fifth tick each sprite stands where the script put it, in
    # the window at (100, 50), and no longer where it started; the window
    # rectangles the script reads say the same (in inches).
    ticked() { grep -qs "ticks:Int=5;" $(find "$out" -name steps.txt); }
    if [ "$mode" = x11 ]; then
      start_player window_sprites.yobj
      shown stage >/dev/null
      for _ in $(seq 300); do ticked && break; sleep 0.1; done
      ticked || fail "the schedule did not tick five times"
      sleep 0.5
      seen=$(probe screen 230 72 230 108 240 220 240 320 | tr '\n' ' ')
      [ "$seen" = "255 0 0 0 255 0 0 0 255 255 255 255 " ] || fail "the sprites show $seen"
      left=$(probe screen 120 70 120 100 120 160 120 260 | sort -u)
      [ "$left" = "0 0 0" ] || fail "a sprite is still where it started: $left"
    else
      # Time for five ticks on a loaded machine.
      WYM_TIMEOUT_MS=8000 run 124 "$(own window_sprites.yobj)"
      ticked || fail "the schedule did not tick five times"
    fi
    steps=$(tr -d '\t\n' < "$(find "$out" -name steps.txt)")
    for place in "ax:Float=1.25;ay:Float=0.125;" "cx:Float=1.35417;cy:Float=1.66667;" \
      "dx:Float=1.35417;dy:Float=2.70833;"; do
      [[ "$steps" == *"$place"* ]] || fail "steps.txt lacks $place: $steps"
    done
    ;;
  example_fibonacci)
    # The examples run as the README starts them: the file's own folder
    # receives what they write.
    cp "$fixtures/../../../examples/fibonacci/fibonacci.yobj" .
    run 0 "$out/fibonacci.yobj"
    diff -u "$fixtures/fibonacci.txt.expected" fibonacci.txt || fail "fibonacci.txt differs"
    ;;
  example_ticker)
    # Five lines 200 ms apart, then the application quits by itself.
    cp "$fixtures/../../../examples/ticker/ticker.yobj" .
    WYM_TIMEOUT_MS=60000 run 0 "$out/ticker.yobj"
    diff -u <(printf 'tick %s\n' 1 2 3 4 5) ticker.txt || fail "ticker.txt differs"
    ;;
  example_squares)
    # A click on each square swaps its colour, a second click on the right
    # one swaps it back; "q" (with the pointer off the squares, whose child
    # windows would take the key) quits.
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    [ -x "${WYM_X11_PROBE:-}" ] || { echo "no x11_probe: skipped"; exit 77; }
    cp "$fixtures/../../../examples/squares/squares.yobj" .
    WYM_TIMEOUT_MS=60000 start "$out/squares.yobj"
    wait_colour "Two squares" 80 80 "255 0 0" >/dev/null
    wait_colour "Two squares" 240 80 "0 0 255" >/dev/null
    input click "Two squares" 80 80
    wait_colour "Two squares" 80 80 "255 255 0" >/dev/null
    input click "Two squares" 240 80
    wait_colour "Two squares" 240 80 "0 255 0" >/dev/null
    input click "Two squares" 240 80
    wait_colour "Two squares" 240 80 "0 0 255" >/dev/null
    expect_written squares.txt 'left:String="yellow";'
    expect_written squares.txt 'right:String="blue";'
    input click "Two squares" 160 150
    input key "Two squares" q
    finish 0
    ;;
  hypertext_replaced)
    # Text replaced with the update asked for leaves nothing of the old.
    WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=1500 run 124 "$(own hypertext_replaced.yobj)"
    [ "$(hue_count "$out/replaced.ppm" 0 15 0 59 dark)" -gt 0 ] || fail "the new text does not show"
    left=$(hue_count "$out/replaced.ppm" 30 239 0 59 dark)
    [ "$left" -eq 0 ] || fail "$left points of the old text are left"
    ;;
  example_album_by_hand)
    # The album as a person uses it, with no answering hook: its folder
    # dialogue opens with the keyboard and looks as its picture says;
    # Return accepts the proposed folder, the first picture shows,
    # space turns to the next and "q" quits. The second start's dialogue
    # is accepted with a click on its first button ("Okay").
    [ -x "${WYM_X11_PROBE:-}" ] || { echo "no x11_probe: skipped"; exit 77; }
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    # The album lies in a folder named like one of the engine's own
    # ("data"), which the dialogue's lists leave out unless the path shown
    # goes through it.
    album="$out/data/album"
    mkdir -p "$out/data"
    cp -r "$fixtures/../../../examples/album" "$album"
    dialogue="Choose a folder of pictures"
    title="Picture album"
    WYM_TIMEOUT_MS=60000 start "$album/main.yobj"
    wait_colour "$dialogue" 5 30 "255 255 255" >/dev/null
    # What a person sees: the dialogue's reference picture. It opens at
    # the proposed folder, "pictures" chosen in the column of "album", with
    # the empty column of its own after it; the machine's own folders left
    # of them, the scroll bar under them and the proposed path (magenta
    # there) are not compared.
    settled_shot "$dialogue" "$out/folder_dialogue.png"
    looks_like "$out/folder_dialogue.png" "$fixtures/../../data/album/folder_dialogue.png"
    input type "$dialogue" Return
    # The sunrise: its sky.
    wait_colour "$title" 170 140 "240 120 40" >/dev/null
    input type "$title" space
    # The sea: its sky and its water.
    wait_colour "$title" 170 140 "140 200 250" >/dev/null
    wait_colour "$title" 170 240 "20 60 160" >/dev/null
    input type "$title" q
    finish 0
    expect_written "$album/persistent/album/view.yspc" "\"folder\"    \"$album/pictures\""
    WYM_TIMEOUT_MS=60000 start "$album/main.yobj"
    read -r _ _ width height < <(shown "$dialogue" | head -n 1)
    # The first button stands at the bottom right, above the second.
    input click "$dialogue" $((width - 65)) $((height - 54))
    input gone "$dialogue"
    input type "$title" q
    finish 0
    [ ! -s "$album/work/work/error.log" ] || fail "the error log holds: $(cat "$album/work/work/error.log")"
    ;;
  folder_dialogue_columns)
    # A click on "My Documents" in the first column of the album's folder
    # dialogue opens it in the second column and takes away the columns
    # after it at once: where the folders of the file system stood, the
    # third column is white. "Okay" then takes the proposed folder.
    [ -x "${WYM_X11_PROBE:-}" ] || { echo "no x11_probe: skipped"; exit 77; }
    [ "$mode" = x11 ] || { echo "x11 only: skipped"; exit 77; }
    cp -r "$fixtures/../../../examples/album" "$out/album"
    dialogue="Choose a folder of pictures"
    WYM_TIMEOUT_MS=60000 start "$out/album/main.yobj"
    wait_colour "$dialogue" 5 30 "255 255 255" >/dev/null
    settled_shot "$dialogue" "$out/opened.png"
    # The dialogue opens at the proposed folder, its last columns: the
    # scroll bar's thumb dragged to the left end brings the first back.
    input drag "$dialogue" 500 397 100 397
    settled_shot "$dialogue" "$out/first_columns.png"
    input click "$dialogue" 180 83
    for _ in $(seq 50); do
      settled_shot "$dialogue" "$out/documents.png"
      inked=$("$PICTURE_CHECK" colours "$out/documents.png" 430 79 565 380 | awk '$2 < 128 { n += $1 } END { print n + 0 }')
      [ "$inked" -eq 0 ] && break
      sleep 0.1
    done
    [ "$inked" -eq 0 ] || fail "the third column still shows $inked dark points ($out/documents.png)"
    read -r _ _ width height < <(shown "$dialogue" | head -n 1)
    input click "$dialogue" $((width - 65)) $((height - 54))
    input gone "$dialogue"
    input type "Picture album" q
    finish 0
    expect_written "$out/album/persistent/album/view.yspc" "\"folder\"    \"$out/album/pictures\""
    ;;
  example_game)
    # "Coin run" from its own folder. Headless nobody steers: the round
    # ends after ten seconds with no score, the sprites where they began. Under Xvfb the user takes two
    # coins ("d" three times, the Up arrow four times), each time the coin
    # moves on, then steers down into the guard: the round ends "hit", the
    # best score is kept and the game quits. The error log stays empty.
    cp -r "$fixtures/../../../examples/game" "$out/game"
    if [ "$mode" = x11 ]; then
      [ -x "${WYM_X11_PROBE:-}" ] || { echo "no x11_probe: skipped"; exit 77; }
      WYM_TIMEOUT_MS=60000 start "$out/game/main.yobj"
      title="Coin run"
      wait_colour "$title" 52 120 "0 200 0" >/dev/null
      seen=$(shown "$title" 5 5 108 120 | tail -n +2 | tr '\n' ' ')
      [ "$seen" = "16 16 48 255 220 0 " ] || fail "the game starts showing $seen"
      # The guard, 24 pixels tall, walks the column at x 180 to 204: points
      # 20 pixels apart catch it wherever it stands.
      column=$(shown "$title" 190 130 190 150 190 170 190 190 190 210 190 230 | tail -n +2)
      grep -qx "220 0 0" <<<"$column" || fail "no guard in its column: $(tr '\n' ' ' <<<"$column")"
      for _ in 1 2 3; do input key "$title" d; done
      wait_colour "$title" 108 48 "255 220 0" >/dev/null
      wait_colour "$title" 112 120 "0 200 0" >/dev/null
      for _ in 1 2 3 4; do input key "$title" Up; done
      wait_colour "$title" 268 48 "255 220 0" >/dev/null
      for _ in 1 2 3 4; do input key "$title" d; done
      for _ in 1 2 3 4 5; do input key "$title" s; done
      finish 0
      expect_written game/score.txt 'score:Int=2;'
      expect_written game/score.txt 'best:Int=2;'
      expect_written game/score.txt 'ended:String="hit";'
      expect_written game/persistent/coinrun/scores.yspc '"best"    "2"'
    else
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=60000 run 0 "$out/game/main.yobj"
      expect_written game/score.txt 'score:Int=0;'
      # The sprites are child windows, closed before the game's: its last
      # picture shows them where they stood, the ship and the first coin.
      seen=$(shot_colours "$out/Coin_run.ppm" 52 120 108 120 5 5 | tr '\n' ' ')
      [ "$seen" = "0 200 0 255 220 0 16 16 48 " ] || fail "the game's last picture shows $seen"
      # The score and the seconds left, white at the top.
      [ "$(hue_count "$out/Coin_run.ppm" 120 300 0 20 light)" -gt 20 ] || fail "the game shows no score"
      expect_written game/score.txt 'ended:String="time";'
      [ ! -e game/persistent/coinrun ] || fail "a round without a score kept a best score"
    fi
    [ ! -s work/work/error.log ] || fail "the error log holds: $(cat work/work/error.log)"
    ;;
  example_album)
    # The album from its own folder, its file dialogue answered at once
    # (its own pictures proposed): the first picture shows with its
    # caption, the strip holds the thumbnails; two seconds on the second
    # picture is wiped in. The folder and the picture shown are kept in
    # the settings and a second run begins with the kept picture. Under
    # Xvfb space turns to the next picture and "q" quits. The error log
    # stays empty.
    cp -r "$fixtures/../../../examples/album" "$out/album"
    export WYM_DIALOG_ANSWER=0
    view="$out/album/persistent/album/view.yspc"
    if [ "$mode" = x11 ]; then
      [ -x "${WYM_X11_PROBE:-}" ] || { echo "no x11_probe: skipped"; exit 77; }
      WYM_TIMEOUT_MS=60000 start "$out/album/main.yobj"
      title="Picture album"
      # The sunrise: its sky and its sun.
      wait_colour "$title" 170 140 "240 120 40" >/dev/null
      wait_colour "$title" 240 200 "255 230 80" >/dev/null
      input key "$title" space
      # The sea: its sky and its water.
      wait_colour "$title" 170 140 "140 200 250" >/dev/null
      wait_colour "$title" 170 240 "20 60 160" >/dev/null
      expect_written "$view" '"shown"    "1"'
      input key "$title" q
      finish 0
    else
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=3000 run 124 "$out/album/main.yobj"
      expect_text "Choose a folder of pictures: $out/album/pictures"
      expect_written "$view" "\"folder\"    \"$out/album/pictures\""
      expect_written "$view" '"shown"    "1"'
      expect_written "$out/album/persistent/settings/AppSetting.yspc" 'title = "Picture album";'
      seen=$(shot_colours "$out/Picture_album.ppm" 170 140 240 200 170 240 5 300 | tr '\n' ' ')
      [ "$seen" = "140 200 250 20 60 160 20 60 160 32 32 32 " ] || fail "the album shows $seen"
      # The thumbnails of the four pictures, left to right.
      [ "$(hue_count "$out/Picture_album.ppm" 0 479 0 109 blue)" -gt 100 ] || fail "the strip shows no sea"
      [ "$(hue_count "$out/Picture_album.ppm" 0 479 0 109 green)" -gt 100 ] || fail "the strip shows no meadow"
      # A second run begins with the kept picture.
      mkdir -p "$out/again"
      WYM_HEADLESS_SHOTS="$out/again" WYM_TIMEOUT_MS=1000 run 124 "$out/album/main.yobj"
      seen=$(shot_colours "$out/again/Picture_album.ppm" 170 140 | tr '\n' ' ')
      [ "$seen" = "140 200 250 " ] || fail "the second run begins showing $seen"
    fi
    [ ! -s work/work/error.log ] || fail "the error log holds: $(cat work/work/error.log)"
    ;;
  example_saver)
    # The screen saver from its own folder, full screen. Headless, two
    # copies that quit once the camera has turned a little (its eye past
    # x 3) and farther (past x 40): both pictures show the lit ruby ball
    # shaded from bright to dark and the sparks as points of the
    # fountain's colours; the ball stands elsewhere in the second. Under
    # Xvfb the window covers the screen and shows the floor; a key ends
    # the saver, and in a second run so does a move of the mouse. The
    # error log stays empty.
    cp -r "$fixtures/../../../examples/saver" "$out/saver"
    if [ "$mode" = x11 ]; then
      [ -x "${WYM_X11_PROBE:-}" ] || { echo "no x11_probe: skipped"; exit 77; }
      for wake in key move; do
        WYM_TIMEOUT_MS=60000 start "$out/saver/main.yobj"
        read -r wx wy ww wh < <(shown Starfall)
        [ "$wx $wy $ww $wh" = "0 0 1024 768" ] || fail "the saver covers $wx $wy $ww $wh of the screen"
        # The floor's tiles below the fountain, lit, where the sky was.
        for _ in $(seq 300); do
          floor=$(probe window Starfall 512 740 | sed -n 2p)
          [ -n "$floor" ] && [ "$floor" != "8 10 32" ] && [ "$floor" != "0 0 0" ] && break
          sleep 0.1
        done
        [ "$floor" != "8 10 32" ] && [ "$floor" != "0 0 0" ] || fail "no floor below the fountain: $floor"
        if [ "$wake" = key ]; then
          input key Starfall space
        else
          # The pointer's first place is where it rests; the moves after
          # it wake the screen. The player takes the events in its own
          # time (a busy one may see only the last of several moves): the
          # hand goes to and fro until it has ended. A move that finds the
          # window closed comes after the wake (the player may still be
          # ending); the status below tells whether it woke.
          for at in $(seq 60); do
            kill -0 "$player" 2>/dev/null || break
            "$X_INPUT" move Starfall $((300 + at % 2 * 400)) $((300 + at % 2 * 400)) 2>/dev/null || break
            sleep 0.5
          done
        fi
        finish 0
      done
    else
      # sparks <ppm>: the points of each spark colour, then the ruby
      # ball's points, their mean column, its bright and its dark ones.
      sparks() {
        local width header
        width=$(head -n 2 "$1" | tail -n 1 | cut -d' ' -f1)
        header=$(head -n 3 "$1" | wc -c)
        od -An -tu1 -v -j "$header" "$1" | tr -s ' ' '\n' | grep -v '^$' |
          awk -v w="$width" '{ v[n % 3] = $1; n++; if (n % 3) next; r = v[0]; g = v[1]; b = v[2]
              k = r " " g " " b
              if (k == "255 80 40") s1++; if (k == "255 230 60") s2++; if (k == "80 200 255") s3++
              if (r > g + 80 && r > b + 60 && g < 70) { red++; x += (n / 3 - 1) % w; if (r > 200) lit++; if (r < 120) dim++ } }
            END { printf "%d %d %d %d %d %d %d\n", s1, s2, s3, red, (red ? x / red : 0), lit, dim }'
      }
      # A copy that quits once the eye has passed x = $2, into folder $1.
      turned() {
        mkdir -p "$out/$1"
        sed -e 's|^  func OnKey(key: Int): Int$|  object stop : Schedule\n  {\n    at 0 for every 100 do\n    {\n      if (world.eye_position.x > '"$2"')\n        Quit();\n    };\n  };\n\n&|' \
            -e 's|^    world.round_trip.Start();$|&\n    stop.Start();|' "$out/saver/main.yobj" >"$out/saver/$1.yobj"
        WYM_HEADLESS_SHOTS="$out/$1" WYM_TIMEOUT_MS=120000 run 0 "$out/saver/$1.yobj"
      }
      turned early 40
      turned late 90
      [ -f early/Starfall.ppm ] && [ -f late/Starfall.ppm ] || fail "the saver left no pictures"
      [ "$(head -n 2 late/Starfall.ppm | tail -n 1)" = "1024 768" ] || fail "the saver's window is not the screen's size"
      read -r e1 e2 e3 ered ex elit edim < <(sparks early/Starfall.ppm)
      read -r l1 l2 l3 lred lx llit ldim < <(sparks late/Starfall.ppm)
      for n in $e1 $e3 $l1 $l3; do [ "$n" -ge 20 ] || fail "too few sparks of their colours: $e1 $e2 $e3, $l1 $l2 $l3"; done
      for n in $ered $lred; do [ "$n" -ge 5000 ] || fail "no ruby ball: $ered, $lred points"; done
      for n in $elit $edim $llit $ldim; do [ "$n" -ge 500 ] || fail "the ball is not shaded by the lights: $elit $edim $llit $ldim"; done
      [ $((ex > lx ? ex - lx : lx - ex)) -ge 20 ] || fail "the camera did not move: the ball stands at $ex, then $lx"
    fi
    [ ! -s work/work/error.log ] || fail "the error log holds: $(cat work/work/error.log)"
    ;;
  guest_writes)
    # Changes of files outside the application's folder: refused with nobody
    # to answer, the error log naming the path; under X11 the question is a
    # window whose "Allow" lets the write through, and the second write into
    # the same folder is not asked again.
    export HOME="$out/home"
    mkdir -p "$HOME" app
    if [ "$mode" = x11 ]; then
      sed "s|@HOME@|$HOME|g" "$fixtures/guest_asks.yobj" > app/guest.yobj
      WYM_TIMEOUT_MS=60000 start "$out/app/guest.yobj"
      input shown Confirmation
      # "Allow", the first of the two buttons, is the one Enter presses.
      input key Confirmation Return
      finish 0
      expect_written "$HOME/a.txt" first
      expect_written "$HOME/b.txt" second
    else
      sed "s|@HOME@|$HOME|g; s|@APP@|$out/app|g" "$fixtures/guest_writes.yobj" > app/guest.yobj
      ln -s "$HOME" app/away
      echo keep > app/keep.txt
      run 0 "$out/app/guest.yobj"
      expect_written app/inside.txt written
      [ -z "$(ls -A "$HOME")" ] || fail "the home folder was changed: $(ls -A "$HOME")"
      [ ! -e escaped.txt ] || fail "a write left the folder through .."
      [ -f app/keep.txt ] || fail "the file was deleted unasked"
      expect_written app/log.txt 'copied:Bool=False;'
      expect_written app/log.txt 'deleted:Bool=False;'
      expect_text "wants to change files in"
      expect_written work/work/error.log "$HOME/x.txt"
      expect_written work/work/error.log "$out/escaped.txt"
      expect_written work/work/error.log "$HOME/stolen.yobj"
    fi
    ;;
  net_download)
    # A hypertext file on a web server, allowed (the test hook): fetched into
    # the downloads folder of the cache, its events raised on the way.
    [ -x "${HTTP_FILES:-}" ] || { echo "no http_files: skipped"; exit 77; }
    mkdir -p site/docs && printf 'Hello from the web' > site/docs/greeting.txt
    "$HTTP_FILES" "$out/site" > "$out/server.txt" &
    server=$!
    for _ in $(seq 100); do [ -s "$out/server.txt" ] && break; sleep 0.1; done
    url=$(head -n 1 "$out/server.txt")
    sed "s|@URL@|$url|g" "$fixtures/net_download.yobj" > "$out/fetcher.yobj"
    XDG_CACHE_HOME="$out/cache" WYM_DIALOG_ANSWER=0 WYM_TIMEOUT_MS=60000 run 0 "$out/fetcher.yobj"
    kill "$server" 2>/dev/null
    expect_written fetched.txt 'text:String="Hello from the web";'
    expect_written fetched.txt 'started:String="/docs/greeting.txt";'
    expect_written fetched.txt 'loaded:Int=18;'
    expect_written fetched.txt 'size:Int=18;'
    expect_written fetched.txt 'finished:String="yes";'
    copy="$out/cache/Corlund Downloads/127.0.0.1_${url##*:}/docs/greeting.txt"
    [ "$(cat "$copy" 2>/dev/null)" = "Hello from the web" ] || fail "no copy at $copy"
    ;;
  guest_requests)
    # A request to another host than the application's (a loopback server
    # on a port of its own) is refused with nobody to answer: it fails
    # without reaching the server. Allowed (the test hook), it reaches it.
    [ -x "${HTTP_LISTENER:-}" ] || { echo "no http_listener: skipped"; exit 77; }
    listen() {
      "$HTTP_LISTENER" > "$out/listener.txt" &
      listener=$!
      for _ in $(seq 100); do [ -s "$out/listener.txt" ] && break; sleep 0.1; done
      sed "s|@URL@|$(head -n 1 "$out/listener.txt")|g" "$fixtures/guest_requests.yobj" > "$out/caller.yobj"
    }
    listen
    WYM_TIMEOUT_MS=60000 run 0 "$out/caller.yobj"
    wait "$listener"
    expect_written answer.txt 'length:Int=0;'
    [ "$(sed -n 2p "$out/listener.txt")" = "no request" ] || fail "the request was sent: $(cat "$out/listener.txt")"
    expect_text "wants to send a request to"
    expect_written work/work/error.log "$(head -n 1 "$out/listener.txt")/report?secret=1"
    rm -f answer.txt
    listen
    WYM_DIALOG_ANSWER=0 WYM_TIMEOUT_MS=60000 run 0 "$out/caller.yobj"
    wait "$listener"
    expect_written answer.txt 'answer:String="answered";'
    [ "$(sed -n 2p "$out/listener.txt")" = "GET /report?secret=1 HTTP/1.0" ] \
      || fail "the allowed request did not arrive: $(cat "$out/listener.txt")"
    ;;
  package_start)
    # A package that names a start file asks before the installed player
    # (here a stand-in that notes its argument) opens it: with nobody to
    # answer it is refused; under X11 the question is a window, and "Yes"
    # opens the file.
    mkdir -p "$out/tmp" "$out/work/bin" && export TMPDIR="$out/tmp"
    printf '#!/bin/sh\necho "$1" > "%s/started.txt"\n' "$out" > "$out/work/bin/wym"
    chmod +x "$out/work/bin/wym"
    if [ "$mode" = x11 ]; then
      WYM_TIMEOUT_MS=60000 start "$fixtures/start.ypkg"
      input shown Package
      # "Yes" is the left of the two buttons centred at the bottom.
      read -r _ _ width height < <(probe window Package | head -n 1)
      input click Package $(( width / 2 - 13 )) $(( height - 34 ))
      finish 0
      for _ in $(seq 100); do [ -s started.txt ] && break; sleep 0.1; done
      expect_written started.txt start.yobj
    else
      run 0 "$fixtures/start.ypkg"
      expect_text "Open the package's start file"
      sleep 1
      [ ! -e started.txt ] || fail "the start file was opened unasked: $(cat started.txt)"
      [ "$(find "$out/tmp" -name start.yobj | wc -l)" -eq 1 ] || fail "the package was not unpacked"
    fi
    ;;
  package_path)
    # A package that asks where it goes (comment "ypkgA"): with nobody to
    # answer nothing is unpacked. Under X11 the dialogue (it has no title)
    # offers a fresh folder; the user adds a letter to its name in the input
    # and presses Enter, and the package goes there.
    mkdir -p "$out/tmp" && export TMPDIR="$out/tmp"
    if [ "$mode" = x11 ]; then
      WYM_TIMEOUT_MS=60000 start "$fixtures/ask.ypkg"
      input shown ""
      input click "" 100 66
      input key "" End
      input key "" z
      input key "" Return
      finish 0
      [ "$(find "$out/tmp" -path '*z/game/hello.txt' | wc -l)" -eq 1 ] || fail "not unpacked where typed: $(find "$out/tmp")"
      [ "$(find "$out/tmp" -mindepth 1 -maxdepth 1 | wc -l)" -eq 1 ] || fail "the unused folder stayed: $(find "$out/tmp")"
    else
      run 1 "$fixtures/ask.ypkg"
      expect_text "Path where the package will be unpacked:"
      [ -z "$(find "$out/tmp" -mindepth 1)" ] || fail "a refused package left $(find "$out/tmp")"
    fi
    ;;
  network_play)
    # Two players on 127.0.0.1: one hosts the session "Table", the other
    # finds it, joins, asks for a remote call whose argument is an
    # expression (refused, nothing runs) and sends a text message, which the
    # host's "OnPlayerMessage" writes to a file. Network play is asked
    # about; the test hook answers "Allow".
    # Below the ephemeral ports, which other connections may hold.
    port=$((20000 + RANDOM % 12000))
    for name in net_host net_join; do sed "s|@PORT@|$port|g" "$fixtures/$name.yobj" > "$out/$name.yobj"; done
    export WYM_DIALOG_ANSWER=0
    WYM_TIMEOUT_MS=30000 start "$out/net_host.yobj"
    for _ in $(seq 100); do [ -f hosting.txt ] && break; sleep 0.1; done
    expect_written hosting.txt 'hosting:Bool=True;'
    WYM_TIMEOUT_MS=30000 "$wym" "$out/net_join.yobj" >"$out/join_stdout.txt" 2>"$out/join_stderr.txt" ||
      fail "the joining player failed: $(cat "$out/join_stderr.txt")"
    expect_written joined.txt 'joined:Bool=True;'
    expect_written joined.txt 'sent:Bool=True;'
    finish 0
    expect_written message.txt 'message:String="hello from the visitor";'
    expect_written message.txt 'sender:String="Visitor";'
    [ ! -e secret.txt ] && [ ! -e shout.txt ] || fail "a remote call with an expression ran"
    expect_text 'its arguments are not literals'
    ;;
  loops_forever)
    WYM_TIMEOUT_MS=500 run 124 "$fixtures/loops_forever.yobj"
    ;;
  stays_open)
    WYM_TIMEOUT_MS=500 run 124 "$fixtures/stays_open.yobj"
    ;;
  outline_char)
    # A filled O: green on its ring, black in its counter and around it.
    points="5 33 40 33 22 33 80 80"
    expected="40 200 90 40 200 90 0 0 0 0 0 0 "
    if [ "$mode" = x11 ]; then
      start_player outline_char.yobj
      wait_colour letter 5 33 "40 200 90" >/dev/null
      seen=$(shown letter $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/outline_char.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/outline_char.yobj"
      seen=$(shot_colours "$out/letter.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  vector_morphing)
    # A morphing moves its red square half the graph to the right; a
    # deformation on its only frame, not yet grown, leaves the blue one.
    points="65 15 15 15 15 38 85 38"
    expected="220 30 30 0 0 0 30 60 230 0 0 0 "
    if [ "$mode" = x11 ]; then
      start_player vector_morphing.yobj
      wait_colour sketch 65 15 "220 30 30" >/dev/null
      seen=$(shown sketch $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/vector_morphing.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=2000 run 124 "$out/vector_morphing.yobj"
      seen=$(shot_colours "$out/sketch.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  frame_animation)
    # Frame animations of red, green and blue pictures in a loop: stepped
    # once, twice and three times (past the last frame, so back to the
    # first) they show green, blue and red; the one that plays shows its
    # frames in turn and starts over.
    cp "$fixtures"/frame_animation/*.bmp "$out/"
    points="14 14 34 14 54 14 5 5"
    expected="0 255 0 0 0 255 255 0 0 0 0 0 "
    if [ "$mode" = x11 ]; then
      start_player frame_animation.yobj
      wait_colour flip 74 14 "255 0 0" >/dev/null
      wait_colour flip 74 14 "0 255 0" >/dev/null
      wait_colour flip 74 14 "0 0 255" >/dev/null
      wait_colour flip 74 14 "255 0 0" >/dev/null
      seen=$(shown flip $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/frame_animation.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=1500 run 124 "$out/frame_animation.yobj"
      seen=$(shot_colours "$out/flip.ppm" $points | tr '\n' ' ')
      played=$(shot_colours "$out/flip.ppm" 74 14)
      case "$played" in
        "255 0 0" | "0 255 0" | "0 0 255") ;;
        *) fail "the playing animation shows $played" ;;
      esac
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  frame_animation_press)
    # A press beside the shown picture of a frame animation, on the rest of
    # a wider hidden frame, goes by; the press on the picture reaches the
    # animation's handler, at its place in the picture.
    cp "$fixtures"/frame_animation/red.bmp "$out/"
    start_player frame_animation_press.yobj
    wait_colour flip 14 14 "255 0 0" >/dev/null
    input click flip 40 14
    input click flip 14 14
    finish 0
    expect_written pressed.txt 'presses:Int=1;'
    expect_written pressed.txt 'at_x:Int=4;'
    ;;
  cel_animation)
    # Cel animations of one sheet of a red, a green and a blue cel in a
    # loop: stepped once, twice and three times (past the last cel, so back
    # to the first) they show green, blue and red; the one that plays shows
    # its cels in turn and starts over.
    cp "$fixtures"/cel_animation/sheet.bmp "$out/"
    points="14 14 34 14 54 14 5 5"
    expected="0 255 0 0 0 255 255 0 0 0 0 0 "
    if [ "$mode" = x11 ]; then
      start_player cel_animation.yobj
      wait_colour cels 74 14 "255 0 0" >/dev/null
      wait_colour cels 74 14 "0 255 0" >/dev/null
      wait_colour cels 74 14 "0 0 255" >/dev/null
      wait_colour cels 74 14 "255 0 0" >/dev/null
      seen=$(shown cels $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/cel_animation.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=1500 run 124 "$out/cel_animation.yobj"
      seen=$(shot_colours "$out/cels.ppm" $points | tr '\n' ' ')
      played=$(shot_colours "$out/cels.ppm" 74 14)
      case "$played" in
        "255 0 0" | "0 255 0" | "0 0 255") ;;
        *) fail "the playing animation shows $played" ;;
      esac
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  glass_image)
    # A glass shows its window of the picture: the red, blue and green
    # parts of the window's quarters, and nothing beside it.
    cp "$fixtures"/glass_image/quad.bmp "$out/"
    points="51 6 58 6 51 13 58 13 62 8"
    expected="255 0 0 0 0 255 0 255 0 0 255 0 0 0 0 "
    if [ "$mode" = x11 ]; then
      start_player glass_image.yobj
      wait_colour lens 51 6 "255 0 0" >/dev/null
      seen=$(shown lens $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/glass_image.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=1000 run 124 "$out/glass_image.yobj"
      seen=$(shot_colours "$out/lens.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  image_wrapper)
    # A wrapper shows its frozen picture child over its blue background,
    # inside the black window.
    cp "$fixtures"/image_wrapper/sheet.bmp "$out/"
    points="24 24 32 24 14 14 5 5"
    expected="255 0 0 0 255 0 0 0 255 0 0 0 "
    if [ "$mode" = x11 ]; then
      start_player image_wrapper.yobj
      wait_colour frozen 24 24 "255 0 0" >/dev/null
      seen=$(shown frozen $points | tail -n +2 | tr '\n' ' ')
    else
      cp "$fixtures/image_wrapper.yobj" "$out/"
      WYM_HEADLESS_SHOTS="$out" WYM_TIMEOUT_MS=1000 run 124 "$out/image_wrapper.yobj"
      seen=$(shot_colours "$out/frozen.ppm" $points | tr '\n' ' ')
    fi
    [ "$seen" = "$expected" ] || fail "the window showed $seen"
    ;;
  *) echo "unknown case $case"; exit 2 ;;
esac
echo "$case ($mode): passed"
