#!/usr/bin/env python3
"""Writes the saver's own floor texture: "tiles.png", 64 x 64 pixels, four
stone tiles with dark joints and a faint grain."""
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).parent
SIDE = 64


def png(path, pixel):
    rows = bytearray()
    for y in range(SIDE):
        rows.append(0)
        for x in range(SIDE):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIDE, SIDE, 8, 2, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                     + chunk(b"IEND", b""))


def tile(x, y):
    if x % 32 < 2 or y % 32 < 2:
        return (40, 36, 48)
    grain = (x * 7 + y * 13) % 11
    light = (x // 32 + y // 32) % 2
    base = (150, 140, 170) if light else (110, 100, 135)
    return tuple(c + grain for c in base)


png(HERE / "tiles.png", tile)
