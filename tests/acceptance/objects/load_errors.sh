# An application that does not compile is not run: the player exits with
# status 1, the error log of the system folder starts with
# In File "<path>": <n> errors and lists each error as a tab, "error at
# (<line>,<column>): " and its code, and standard error shows them too.
# A table of applications, each with the line of its first error and its
# code: a class declared in the application file (the object after it is
# a second declaration), an object of an unknown
# class, an Object answer given to a local of a class, a member of the
# application class written in a plain child of the application.
own Crate.ycls >/dev/null
while read -r name line code; do
  app=$(own "$name.yobj")
  rm -rf "$out/work/work"
  "$wym" "$app" >"$out/stdout.txt" 2>"$out/stderr.txt"
  status=$?
  [ "$status" = 1 ] || fail "$name: wym exited with $status, not 1"
  log="$out/work/work/error.log"
  [ -f "$log" ] || fail "$name: no error log: $(ls -R "$out/work" 2>&1)"
  head -n 1 "$log" | grep -qE "^In File \".*$name\.yobj\": [0-9]+ errors?\$" ||
    fail "$name: the error log begins $(head -n 1 "$log")"
  first=$(sed -n 2p "$log")
  [[ "$first" =~ ^$'\t'error\ at\ \(${line},[0-9]+\):\ ${code}$ ]] ||
    fail "$name: the first error is '$first', not at line $line with $code"
  grep -q "error at (${line},[0-9]*): ${code}" "$out/stderr.txt" ||
    fail "$name: standard error does not show $code: $(cat "$out/stderr.txt")"
  [ -f "$(dirname "$app")/ran.txt" ] && fail "$name: the application ran"
done <<'TABLE'
class_in_file 8 Syntax
unknown_class 5 ClassExpected
narrowing_needed 8 TypeMismatch
app_member_in_child 8 NameNotDefined
TABLE
