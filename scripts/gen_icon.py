#!/usr/bin/env python3
"""Writes the game's desktop icon, desktop/com.canyonstrike.game.png (256x256, RGBA): a dusk
sky over the canyon's mesas, the sun low between the walls and the sniper's crosshair on it.
Drawn here pixel by pixel, nothing downloaded.

Usage: scripts/gen_icon.py [--check]   (--check: fail when the file is missing or its pixels
differ from what this script draws)"""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ICON = os.path.join(ROOT, "desktop", "com.canyonstrike.game.png")
SIZE = 256
CORNER = 40  # the rounded corners' radius


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def ridge(x, base, waves):
    """The height of a mesa line at column x: a base with a few flat-topped steps."""
    h = base
    for amplitude, period, phase in waves:
        h += amplitude * math.sin(2 * math.pi * x / period + phase)
    return round(h / 6) * 6  # flat tops, as mesas have


def inside_rounded_square(x, y):
    cx = min(max(x, CORNER), SIZE - 1 - CORNER)
    cy = min(max(y, CORNER), SIZE - 1 - CORNER)
    return (x - cx) ** 2 + (y - cy) ** 2 <= CORNER ** 2


def pixel(x, y):
    if not inside_rounded_square(x, y):
        return (0, 0, 0, 0)
    sky_top, sky_low = (38, 44, 92), (246, 150, 72)
    colour = mix(sky_top, sky_low, y / 170)
    sun_x, sun_y = 128, 132
    d = math.hypot(x - sun_x, y - sun_y)
    if d < 34:
        colour = mix((255, 236, 170), colour, (d - 28) / 6)
    elif d < 70:
        colour = mix(colour, (255, 200, 120), 0.35 * (1 - (d - 34) / 36))
    # Three layers of canyon wall, the far one palest.
    layers = [
        (ridge(x, 150, [(10, 97, 0.3), (6, 41, 1.1)]), (170, 84, 60)),
        (ridge(x, 176, [(14, 131, 2.0), (7, 53, 0.4)]), (128, 56, 42)),
        (ridge(x, 206, [(12, 173, 4.1), (8, 61, 2.7)]), (82, 36, 32)),
    ]
    for top, wall in layers:
        if y >= top:
            colour = mix(wall, (40, 18, 20), (y - top) / 160)
    # The canyon's cut: the walls part in the middle, the floor seen far below the sun.
    if y > 160 and abs(x - 128) < 6 + (y - 160) * 0.55 and y < 200:
        colour = mix((214, 128, 80), (150, 80, 54), (y - 160) / 40)
    # The crosshair: a ring and four ticks with a gap, white with a dark edge.
    ring = abs(d - 52)
    on_tick = (abs(x - sun_x) <= 2 and 14 <= abs(y - sun_y) <= 74) or \
              (abs(y - sun_y) <= 2 and 14 <= abs(x - sun_x) <= 74)
    if ring <= 2.5 or on_tick:
        colour = (250, 250, 245)
    elif ring <= 4 or ((abs(x - sun_x) <= 3 and 13 <= abs(y - sun_y) <= 75) or
                       (abs(y - sun_y) <= 3 and 13 <= abs(x - sun_x) <= 75)):
        colour = mix(colour, (20, 10, 10), 0.6)
    if math.hypot(x - sun_x, y - sun_y) <= 3:
        colour = (220, 40, 30)
    return colour + (255,)


def pixels():
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            row.extend(pixel(x, y))
        rows.append(bytes(row))
    return rows


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(rows):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + \
        chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def read_pixels(path):
    """The rows of an 8-bit RGBA PNG with no filters, as this script writes them."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if header != (SIZE, SIZE, 8, 6, 0, 0, 0):
        raise ValueError(f"{path}: not a {SIZE}x{SIZE} RGBA image")
    raw = zlib.decompress(idat)
    stride = 1 + 4 * SIZE
    return [raw[y * stride + 1:(y + 1) * stride] for y in range(SIZE)]


def main():
    rows = pixels()
    if "--check" in sys.argv[1:]:
        try:
            committed = read_pixels(ICON)
        except (OSError, ValueError, zlib.error) as e:
            print(f"gen_icon: {e}; run scripts/gen_icon.py")
            return 1
        if committed != rows:
            print(f"gen_icon: {ICON} is stale; run scripts/gen_icon.py")
            return 1
        print(f"gen_icon: {ICON} is current")
        return 0
    os.makedirs(os.path.dirname(ICON), exist_ok=True)
    with open(ICON, "wb") as f:
        f.write(png(rows))
    print(f"gen_icon: wrote {ICON}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
