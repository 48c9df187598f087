#!/usr/bin/env python3
"""Draws the measured hot spots onto copies of the node faces and zoom
pictures, labelled with their ids, for the contact sheet that checks them.

    sheet.py HOTSPOTS_TXT OUT_FOLDER SHEET_FOLDER
"""
import os
import subprocess
import sys


def main():
    hotspots, out, sheet = sys.argv[1:4]
    os.makedirs(sheet, exist_ok=True)
    views = {}
    for line in open(hotspots):
        view, n, x, y, w, h, _ = line.split()
        views.setdefault(view, []).append((int(n), int(x), int(y), int(w), int(h)))
    for view, boxes in sorted(views.items()):
        picture = os.path.join(out, view + ".jpg")
        if not os.path.exists(picture):
            continue
        zoom = not view.split("_")[-1][:1].isdigit()
        rects, labels = [], []
        for n, x, y, w, h in boxes:
            if zoom:   # zoom units back to picture pixels
                x, y, w, h = x * 1.28, (y + 14) * 1.28, w * 1.28, h * 1.28
            rects += ["-draw", "rectangle %d,%d %d,%d" % (x, y, x + w, y + h)]
            labels += ["-draw", "text %d,%d '%d'" % (x + 4, y + 24, n)]
        subprocess.run(["nice", "-n", "19", "convert", picture,
                        "-fill", "none", "-stroke", "#ff3030", "-strokewidth", "3"] + rects +
                       ["-stroke", "none", "-fill", "#ffff40", "-pointsize", "24"] + labels +
                       ["-resize", "512x512", os.path.join(sheet, view + ".jpg")], check=True)


if __name__ == "__main__":
    main()
