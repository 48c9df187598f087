#!/usr/bin/env python3
"""Writes the list of Greywell's media files with their sizes into
DESIGN.md, between its "<!-- files -->" and "<!-- /files -->" lines.

    filelist.py OUT_FOLDER DESIGN_MD
"""
import os
import sys

KINDS = [
    ("Node faces (1024 x 1024 JPEG)", lambda n: n.endswith(".jpg") and n.split("_")[-1][0].isdigit()),
    ("Zoom pictures (1024 x 704 JPEG)", lambda n: n.endswith(".jpg")),
    ("Effect masks (512 x 512 grey TGA; the zoom mask 400 x 260)", lambda n: n.endswith("_msk.tga")),
    ("Inventory icons (64 x 64 TGA)", lambda n: n.startswith("icon_")),
    ("Cursors (64 x 64 TGA)", lambda n: n.startswith("cur_")),
    ("Overlays, menu and journal pictures (TGA)", lambda n: n.endswith(".tga")),
    ("Music (Ogg Vorbis)", lambda n: n.startswith("music_")),
    ("Voices (Ogg Vorbis, texts in media/voices.txt)", lambda n: n.startswith("v_")),
    ("Ambience (Ogg Vorbis, looped)", lambda n: n.startswith("amb_")),
    ("Films (Ogg Theora 800 x 450, 25 fps, Vorbis sound) and subtitles", lambda n: n in ("intro.ogg", "ending.ogg") or n.endswith(".srt")),
    ("Footsteps and effects (Ogg Vorbis)", lambda n: n.endswith(".ogg")),
]


def main():
    out, design = sys.argv[1:3]
    names = sorted(os.listdir(out))
    lines = []
    total = 0
    taken = set()
    for title, test in KINDS:
        group = [n for n in names if n not in taken and test(n)]
        if not group:
            continue
        taken.update(group)
        size = sum(os.path.getsize(os.path.join(out, n)) for n in group)
        total += size
        lines.append("- %s, %d files, %.1f MB: %s" % (
            title, len(group), size / 1e6,
            ", ".join("`%s` (%d KB)" % (n, (os.path.getsize(os.path.join(out, n)) + 512) // 1024) for n in group)))
    lines.append("")
    lines.append("All together %d files, %.1f MB, packed into `game.res`." % (len(taken), total / 1e6))
    text = open(design, encoding="utf-8").read()
    start = text.index("<!-- files -->") + len("<!-- files -->")
    end = text.index("<!-- /files -->")
    open(design, "w", encoding="utf-8").write(text[:start] + "\n" + "\n".join(lines) + "\n" + text[end:])


if __name__ == "__main__":
    main()
