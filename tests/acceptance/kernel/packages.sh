# Packages given to the player: a zip archive whose comment is "ypkg" and
# the mode letter D (tag and letter in any case) is unpacked into a fresh
# folder of the temporary folder and the player ends with 0; the mode
# letter X does nothing (status 1: nothing unpacked); an entry that would
# land outside the folder ("..") makes the whole package fail before
# anything is written.
export TMPDIR="$out/tmp"
mkdir -p "$TMPDIR"
python3 - "$out" <<'PY' || fail "could not make the packages"
import sys, zipfile
out = sys.argv[1]
for name, comment, extra in [("down", b"ypkgD", None), ("upper", b"YPKGd", None),
                             ("none", b"ypkgX", None), ("escape", b"ypkgD", "../outside.txt")]:
    z = zipfile.ZipFile(f"{out}/{name}.ypkg", "w")
    z.writestr(f"{name}.txt", f"unpacked from {name}")
    if extra:
        z.writestr(extra, "escaped")
    z.comment = comment
    z.close()
PY
unpacked() { find "$TMPDIR" -name "$1.txt" -type f | head -n 1; }
run 0 "$out/down.ypkg"
f=$(unpacked down); [ -n "$f" ] || fail "down.ypkg left no down.txt below $TMPDIR"
[ "$(cat "$f")" = "unpacked from down" ] || fail "$f holds $(cat "$f")"
run 0 "$out/upper.ypkg"
[ -n "$(unpacked upper)" ] || fail "upper.ypkg (tag and letter in other cases) left no upper.txt"
run 1 "$out/none.ypkg"
[ -z "$(unpacked none)" ] || fail "the mode letter X unpacked none.txt"
run 1 "$out/escape.ypkg"
[ -z "$(unpacked escape)" ] || fail "a package with an entry outside its folder still unpacked escape.txt"
[ -z "$(find "$out" -name outside.txt)" ] || fail "an entry landed outside the package's folder"
