# Errors in a class file are logged under the class file's own name: the
# application whose child is of the class Broken (Broken.ycls beside it,
# a misspelt name on line 6) does not run, and the error log holds
# 'In File "...Broken.ycls": ' with the NameNotDefined on line 6.
log="$WYM_WORKDIR/work/error.log"
cp "$fixtures/classfile/Broken.ycls" "$fixtures/classfile/uses_broken.yobj" "$out/"
run 1 "$out/uses_broken.yobj"
[ -f "$out/ran.txt" ] && fail "the application ran although its class does not compile"
[ -f "$log" ] || fail "no error log $log"
grep -q '^In File ".*Broken.ycls": ' "$log" || fail "the error log names no Broken.ycls: $(cat "$log")"
grep -qP '^\terror at \(6,[0-9]+\): NameNotDefined\b' "$log" || fail "the error log has no NameNotDefined on line 6: $(cat "$log")"
