#!/usr/bin/env python3
"""Measures hot-spot rectangles from the hot-spot maps the scenes render
(Mode=2): each marked object glows in a colour whose red channel is 4 x its
id, everything else is black. Prints one line per id found in a picture:

    VIEW ID X Y W H PIXELS

X, Y, W, H are in the units the engine places hot spots in: for a node
face (a square map) pixels of a 1024-unit face, top-left origin; for a zoom
(a 1024 x 640 map) the zoom's 800 x 600 units, which the engine multiplies
by 1.28 and shifts down by 64 rows, so that a rectangle placed as printed
covers the same pixels on screen.

    hotspots.py VIEW MAP.ppm [VIEW MAP.ppm ...]
"""
import sys


def read_ppm(path):
    data = open(path, "rb").read()
    parts = []
    pos = 0
    while len(parts) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] not in (b"\n", b""):
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        parts.append(data[start:pos])
    pos += 1
    if parts[0] != b"P6" or int(parts[3]) != 255:
        sys.exit("hotspots.py: %s is not an 8-bit binary PPM" % path)
    return int(parts[1]), int(parts[2]), data[pos:]


def measure(view, path):
    width, height, pixels = read_ppm(path)
    boxes = {}
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        red = row[0::3]
        green = row[1::3]
        for x in range(width):
            r = red[x]
            if r == 0 and green[x] == 0:
                continue
            n = (r + 2) // 4
            if n == 0 or abs(r + green[x] - 255) > 3:
                continue
            b = boxes.get(n)
            if b is None:
                boxes[n] = [x, y, x, y, 1]
            else:
                if x < b[0]: b[0] = x
                if x > b[2]: b[2] = x
                if y < b[1]: b[1] = y
                if y > b[3]: b[3] = y
                b[4] += 1
    lines = []
    for n in sorted(boxes):
        x0, y0, x1, y1, count = boxes[n]
        if width == height:           # a node face
            s = 1024.0 / width
            x, y, w, h = x0 * s, y0 * s, (x1 + 1 - x0) * s, (y1 + 1 - y0) * s
        else:                         # a zoom picture shown 1:1 from row 64
            s = 1024.0 / width
            x = x0 * s / 1.28
            y = y0 * s / 1.28 - 14
            w = (x1 + 1 - x0) * s / 1.28
            h = (y1 + 1 - y0) * s / 1.28
        lines.append("%s %d %d %d %d %d %d" % (view, n, round(x), round(y), round(w), round(h), count))
    return lines


def main():
    args = sys.argv[1:]
    for i in range(0, len(args), 2):
        for line in measure(args[i], args[i + 1]):
            print(line)


if __name__ == "__main__":
    main()
