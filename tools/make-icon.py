#!/usr/bin/env python3
"""Draws the program's icon, a hatched region in a frame, and writes it as a Windows icon file
with 16, 24, 32, 48 and 256 pixel images (32-bit colour with alpha; the largest as PNG, as
Windows keeps it).

usage: tools/make-icon.py OUT.ico
"""
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 256)


def pixel(n, x, y):
    """The colour (r, g, b, a) of pixel (x, y) of the n x n image."""
    # Coordinates in the unit square, y upwards, sampled at the pixel's centre.
    u = (x + 0.5) / n
    v = 1 - (y + 0.5) / n
    frame = 0.08 + 0.5 / n  # the frame's inner edge
    line = max(1.2 / n, 0.06)  # the frame's width
    if u < frame - line or u > 1 - frame + line or v < frame - line or v > 1 - frame + line:
        return (0, 0, 0, 0)
    if u < frame or u > 1 - frame or v < frame or v > 1 - frame:
        return (32, 32, 32, 255)
    # Hatch lines at 45 degrees across the blue region.
    spacing = 0.2 if n < 32 else 0.14
    width = max(0.6 / n, 0.012)  # half a line
    phase = ((u + v) / spacing) % 1.0
    if min(phase, 1 - phase) * spacing < width:
        return (24, 24, 96, 255)
    return (96, 160, 255, 255)


def image(n):
    """The icon image's BITMAPINFOHEADER, colour rows and mask rows, bottom row first."""
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for y in reversed(range(n)):
        for x in range(n):
            r, g, b, a = pixel(n, x, y)
            colour += bytes((b, g, r, a))
    mask_row = ((n + 31) // 32) * 4
    return header + bytes(colour) + bytes(mask_row * n)


def png(n):
    """The n x n image as a PNG file's bytes."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = bytearray()
    for y in range(n):
        raw.append(0)
        for x in range(n):
            raw += bytes(pixel(n, x, y))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    images = [png(n) if n == 256 else image(n) for n in SIZES]
    out = struct.pack("<HHH", 0, 1, len(SIZES))
    offset = 6 + 16 * len(SIZES)
    for n, data in zip(SIZES, images):
        side = 0 if n == 256 else n
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(sys.argv[1], "wb") as f:
        f.write(out)


main()
