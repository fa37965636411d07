#!/usr/bin/env python3
"""Writes the album's own pictures (four PNG scenes of 160 x 120 pixels in
"pictures/") and its background music ("music.wav", a short looped tune,
8-bit mono at 11025 Hz)."""
import math
import pathlib
import struct
import wave
import zlib

HERE = pathlib.Path(__file__).parent
WIDTH, HEIGHT = 160, 120


def png(path, pixel):
    rows = bytearray()
    for y in range(HEIGHT):
        rows.append(0)
        for x in range(WIDTH):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                     + chunk(b"IEND", b""))


def disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def sunrise(x, y):
    if disc(x, y, 80, 70, 24):
        return (255, 230, 80)
    return (240, 120, 40) if y < 70 else (60, 30, 20)


def sea(x, y):
    if y < 50:
        return (140, 200, 250)
    return (20, 60, 160) if (x + y // 8) % 20 else (200, 230, 255)


def meadow(x, y):
    if disc(x, y, 40, 60, 12):
        return (250, 250, 250)
    return (120, 180, 240) if y < 40 else (40, 150, 40)


def night(x, y):
    if disc(x, y, 120, 30, 14):
        return (240, 240, 170)
    return (10, 10, 60)


for name, scene in (("1_sunrise", sunrise), ("2_sea", sea), ("3_meadow", meadow), ("4_night", night)):
    png(HERE / "pictures" / f"{name}.png", scene)

RATE = 11025
TUNE = (262, 330, 392, 523, 392, 330)
samples = bytearray()
for pitch in TUNE:
    count = RATE // 4
    for i in range(count):
        fade = 1 - i / count
        samples.append(int(128 + 60 * fade * math.sin(2 * math.pi * pitch * i / RATE)))
with wave.open(str(HERE / "music.wav"), "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(1)
    out.setframerate(RATE)
    out.writeframes(bytes(samples))
