#!/usr/bin/env python3
"""Checks two screenshots of the window: the second is not blank (it has many colours and is
not one flat tone), and inside a region (fractions of the picture: left top right bottom) it
differs clearly from the first. Reads 8-bit RGB/RGBA PNGs with the standard library only."""
import argparse
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB/RGBA without interlace is read")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def pixel(image, x, y):
    _, _, channels, rows = image
    return tuple(rows[y][x * channels:x * channels + 3])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--region", nargs=4, type=float, required=True)
    args = parser.parse_args()
    before, after = read_png(args.before), read_png(args.after)
    width, height = after[0], after[1]
    if (before[0], before[1]) != (width, height):
        sys.exit("the two screenshots differ in size")

    step = max(1, min(width, height) // 120)
    samples = [pixel(after, x, y) for y in range(0, height, step) for x in range(0, width, step)]
    colours = len(set(samples))
    spread = max(max(p) for p in samples) - min(min(p) for p in samples)
    if colours < 16 or spread < 40:
        sys.exit(f"{args.after} looks blank: {colours} colours, brightness spread {spread}")

    left, top, right, bottom = args.region
    changed = total = 0
    for y in range(int(top * height), int(bottom * height), step):
        for x in range(int(left * width), int(right * width), step):
            a, b = pixel(before, x, y), pixel(after, x, y)
            total += 1
            changed += max(abs(p - q) for p, q in zip(a, b)) > 24
    share = changed / max(total, 1)
    if share < 0.05:
        sys.exit(f"the dialog's region barely changed: {share:.1%} of {total} samples")
    print(f"screenshots ok: {colours} colours, spread {spread}; "
          f"{share:.1%} of the dialog's region changed")


if __name__ == "__main__":
    main()
