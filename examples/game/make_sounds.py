#!/usr/bin/env python3
"""Writes the game's sound effects: "coin.wav" (a rising chirp) and
"hit.wav" (a falling buzz), 8-bit mono at 11025 Hz."""
import math
import pathlib
import wave

RATE = 11025


def write(name, seconds, pitch_at, shape):
    frames = bytearray()
    phase = 0.0
    count = int(RATE * seconds)
    for i in range(count):
        t = i / count
        phase += 2 * math.pi * pitch_at(t) / RATE
        level = shape(phase) * (1 - t)
        frames.append(int(128 + 100 * level))
    with wave.open(str(pathlib.Path(__file__).with_name(name)), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


write("coin.wav", 0.15, lambda t: 880 + 880 * t, math.sin)
write("hit.wav", 0.3, lambda t: 220 - 120 * t, lambda p: 1 if math.sin(p) > 0 else -1)
