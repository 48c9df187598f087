#!/usr/bin/env python3
"""Speaks Greywell's lines with espeak-ng and encodes them to Ogg Vorbis.

    voices.py VOICES_TXT WORK_FOLDER OUT_FOLDER

Each line of VOICES_TXT is FILE|SPEAKER|TEXT (# starts a comment). The
player speaks in a calm British voice in a small room; Mrs Hale is an older
voice heard through a telephone line (band-limited, a little crackle).
"""
import os
import subprocess
import sys

SPEAKERS = {
    # espeak-ng voice, words per minute, pitch (0-99), sox effects
    "me": ("en-gb+edward", 140, 42, ["gain", "-3", "reverb", "15", "50", "20", "gain", "-n", "-2"]),
    "hale": ("en-gb+aunty", 135, 58, ["sinc", "300-3400", "overdrive", "4", "gain", "-n", "-3"]),
}


def run(cmd):
    subprocess.run(["nice", "-n", "19"] + cmd, check=True)


def main():
    table, work, out = sys.argv[1:4]
    raw = os.path.join(work, "voice_raw.wav")
    done = os.path.join(work, "voice.wav")
    for line in open(table, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        name, speaker, text = line.split("|", 2)
        voice, speed, pitch, effects = SPEAKERS[speaker]
        run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", raw, text])
        # Half a second of quiet after each line so lines do not crowd.
        run(["sox", "-q", raw, "-r", "44100", done] + effects + ["pad", "0.1", "0.5"])
        run(["oggenc", "-Q", "--serial", "1", "-q", "2", "-o", os.path.join(out, name + ".ogg"), done])
    for f in (raw, done):
        if os.path.exists(f):
            os.remove(f)


if __name__ == "__main__":
    main()
