#!/usr/bin/env python3
"""Writes the TGA files the engine reads: run-length encoded, top row first
in the file (the engine never flips), no image id, 8-bit grey (type 11) or
32-bit colour with alpha (type 10).

    tga.py grey|rgba WIDTH HEIGHT RAW_IN TGA_OUT

RAW_IN holds the pixels as ImageMagick writes them with `gray:` (one byte
each) or `rgba:` (four bytes each), top row first.
"""
import struct
import sys


def rle_rows(data, width, height, bpp):
    out = bytearray()
    stride = width * bpp
    for row in range(height):
        line = data[row * stride:(row + 1) * stride]
        px = [bytes(line[i * bpp:(i + 1) * bpp]) for i in range(width)]
        i = 0
        while i < width:
            run = 1
            while i + run < width and run < 128 and px[i + run] == px[i]:
                run += 1
            if run > 1:
                out.append(127 + run)
                out += px[i]
                i += run
                continue
            raw = 1
            while (i + raw < width and raw < 128
                   and not (i + raw + 1 < width and px[i + raw] == px[i + raw + 1])):
                raw += 1
            out.append(raw - 1)
            for k in range(raw):
                out += px[i + k]
            i += raw
    return out


def main():
    kind, width, height, src, dst = sys.argv[1:6]
    width, height = int(width), int(height)
    bpp = 1 if kind == "grey" else 4
    data = open(src, "rb").read()
    if len(data) != width * height * bpp:
        sys.exit("tga.py: %s has %d bytes, expected %d" % (src, len(data), width * height * bpp))
    if bpp == 4:
        # RGBA in, BGRA stored.
        swapped = bytearray(data)
        swapped[0::4], swapped[2::4] = data[2::4], data[0::4]
        data = bytes(swapped)
    image_type = 11 if bpp == 1 else 10
    descriptor = 0x20 | (8 if bpp == 4 else 0)   # top-left origin
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, image_type, 0, 0, 0, 0, 0,
                         width, height, bpp * 8, descriptor)
    with open(dst, "wb") as f:
        f.write(header)
        f.write(rle_rows(data, width, height, bpp))


if __name__ == "__main__":
    main()
