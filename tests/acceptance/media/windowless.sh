# An application without a window plays a wave sound: the sound output
# needs no window here, so Play answers True and nothing is reported.
app=$(own windowless.yobj)
python3 - "$out/tone.wav" <<'PY'
import math, struct, sys, wave
w = wave.open(sys.argv[1], "wb")
w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050)
w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i / 8.0))) for i in range(2205)))
w.close()
PY
export ALSOFT_DRIVERS=null
run 0 "$app"
expect_written "$out/windowless.txt" 'played:String="True";'
