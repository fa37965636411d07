# The option "-p" at the start of the command line (also "-P", and glued
# to the file's name) runs the application and, once it has ended, starts
# the installed player of the engine's system folder again: "bin/wym"
# there, here a stand-in that notes its start. Without "-p" nothing is
# started again.
mkdir -p "$WYM_WORKDIR/bin"
printf '#!/bin/sh\necho again >>"%s"\n' "$out/again.txt" >"$WYM_WORKDIR/bin/wym"
chmod +x "$WYM_WORKDIR/bin/wym"
app=$(own show.yobj)
run() { # label args...
  label=$1; shift
  rm -f "$out/shown.txt" "$out/again.txt"
  "$wym" "$@" >"$out/$label.stdout" 2>"$out/$label.stderr"
  got=$?
  [ "$got" -eq 0 ] || fail "$label: exit status $got, expected 0: $(cat "$out/$label.stderr")"
  [ "$(cat "$out/shown.txt" 2>/dev/null)" = shown ] || fail "$label: the application did not run"
}
run plain "$app"
sleep 0.5
[ ! -e "$out/again.txt" ] || fail "without -p the player was started again"
for form in "-p $app" "-P $app" "-p$app"; do
  run "restart" $form
  for _ in $(seq 50); do [ -s "$out/again.txt" ] && break; sleep 0.1; done
  [ "$(cat "$out/again.txt" 2>/dev/null)" = again ] || fail "wym $form: the installed player was not started again"
done
