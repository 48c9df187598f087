#!/usr/bin/env python3
"""Turns objects.txt and the measured hotspots.txt into the hot-spot table
of DESIGN.md (between its "<!-- objects -->" and "<!-- /objects -->"
lines), so the rectangles written there are always the measured ones.

    objects.py OBJECTS_TXT HOTSPOTS_TXT DESIGN_MD
"""
import sys


def main():
    objects_txt, hotspots_txt, design_md = sys.argv[1:4]
    boxes = {}
    for line in open(hotspots_txt):
        view, n, x, y, w, h, _ = line.split()
        boxes[(view, int(n))] = (int(x), int(y), int(w), int(h))
    rows = ["| View | Object | ksPlace x, y, w, h, face | Hover | Action | Argument | Voice |",
            "|---|---|---|---|---|---|---|"]
    missing = []
    for line in open(objects_txt, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        view, ids, name, hover, action, argument, voice = [p.strip() for p in line.split("|")]
        if ids.startswith("@"):
            x, y, w, h = [int(p) for p in ids[1:].split(",")]
        else:
            parts = [int(p) for p in ids.split(",")]
            found = [boxes[(view, n)] for n in parts if (view, n) in boxes]
            if not found:
                missing.append("%s %s" % (view, name))
                continue
            x0 = min(b[0] for b in found)
            y0 = min(b[1] for b in found)
            x1 = max(b[0] + b[2] for b in found)
            y1 = max(b[1] + b[3] for b in found)
            x, y, w, h = x0, y0, x1 - x0, y1 - y0
        face = view.split("_")[1].rstrip("bn") if "_" in view and view.split("_")[1][0].isdigit() else "zoom"
        rows.append("| %s | %s | %d, %d, %d, %d, %s | %s | %s | %s | %s |" %
                    (view, name, x, y, w, h, face, hover, action, argument, voice))
    text = open(design_md, encoding="utf-8").read()
    start = text.index("<!-- objects -->") + len("<!-- objects -->")
    end = text.index("<!-- /objects -->")
    text = text[:start] + "\n" + "\n".join(rows) + "\n" + text[end:]
    open(design_md, "w", encoding="utf-8").write(text)
    for m in missing:
        print("objects.py: no hot spot measured for", m, file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
