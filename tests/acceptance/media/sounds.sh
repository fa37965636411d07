# A wave file plays (Play answers True) and raises OnSoundStop within about
# a second of its end; Play of a kind that no player takes (.ogg, .aux)
# answers False; Stop raises no event; an AutoStart sound with start_time
# 0 starts by itself, one with start_time -1 does not. SetVolume keeps the
# volume within 0 to 1 and SetBalance the balance within -1 to 1; the cone
# angles start unset (6.2831852), the volume at 1, the distances at 1 and
# 10.
app=$(own sounds.yobj)
python3 - "$out/tone.wav" <<'PY'
import math, struct, sys, wave
w = wave.open(sys.argv[1], "wb")
w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050)
w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i / 8.0))) for i in range(6615)))
w.close()
PY
cp "$out/tone.wav" "$out/tone.ogg"; cp "$out/tone.wav" "$out/tone.aux"
export ALSOFT_DRIVERS=null
run 0 "$app"
s="$out/sounds.txt"
expect_written "$s" 'played:String="True";'
expect_written "$s" 'refused:String="False False";'
expect_written "$s" 'volume_high:String="1";'
expect_written "$s" 'volume_low:String="0";'
expect_written "$s" 'balance:String="1";'
# 6.2831852 radians, which an angle's text may give in degrees.
grep -qE 'angle:String="(6.2831852|360)";' "$s" || fail "the cone angle starts at $(grep angle "$s")"
expect_written "$s" 'intensity:String="1";'
expect_written "$s" 'distances:String="1 10";'
events=$(sed -n 's/.*events:String="\(.*\)";/\1/p' "$s")
case " $events " in *" tone-stop "*) ;; *) fail "the played wave raised no OnSoundStop: $events" ;; esac
case " $events " in *" early-stop "*) ;; *) fail "the AutoStart wave did not play to its end: $events" ;; esac
case " $events " in *never-stop*) fail "the sound with start_time -1 started by itself: $events" ;; esac
case " $events " in *halted-stop*) fail "Stop raised OnSoundStop: $events" ;; esac
